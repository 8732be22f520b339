#pragma once
// The weather of one place: today in a large block, the next three days in three
// columns. The screen asks the weather client once, at creation, polls its request
// state every 200 ms while shown and draws what the client holds: a spinner while
// the request runs, a failure text when there is no forecast, or the forecast. It is
// removed at every hide, so each opening asks afresh.
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/Screen.h"

namespace valdoria {

class ProgressWaiting;

class Meteo : public Screen {
public:
    static constexpr const char* kSceneName = "screens.meteo";
    static constexpr double kPollMs = 200;
    static constexpr const char* kIconFolder = "icons/meteo/";
    // Screens this high or lower get the small layout.
    static constexpr double kSmallScreenH = 320;
    static constexpr double kWideColumnW = 150;

    // The room an icon takes at scale 1, nothing for a code without a picture.
    struct IconSize {
        double w = 0, h = 0;
    };
    static std::optional<IconSize> iconSize(const std::string& code);
    // Whole numbers, halves going up (2.5 gives 3, -2.5 gives -2).
    static long roundHalfUp(double value);
    // The day name's number (1 = Sunday) of column k (1 to 3) when today is weekday w.
    static int columnDay(int w, int k);
    // "Min: 3°c  Max: 9°c  Hum: 75%", each part only when the day has it.
    static std::string minMaxLine(const nlohmann::json& day, bool withHumidity);
    // The description with a small a-z first letter capitalised.
    static std::string description(const nlohmann::json& day);

    explicit Meteo(Guide& guide);

    std::optional<std::string> city;
    std::optional<double> lat, lon;
    ProgressWaiting* progressWaiting = nullptr;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    // One poll step: a finished request is acknowledged and the screen rebuilt.
    void onCloudNotification();
    void clearProgressWaiting();

protected:
    void buildUI(platform::Group& group) override;
    void didShow() override;

private:
    void onBuildScreen1(platform::Group& group);
    void drawToday(platform::Group& group, const nlohmann::json& day, const std::string& placeName);
    void drawColumn(platform::Group& group, const nlohmann::json& day, int k, double top);
    // The icon with the temperature beside it (icon's right edge on cx); returns the height taken.
    double iconAndTemperature(platform::Group& group, const nlohmann::json& day, double cx, double top,
                              double iconScale, double fontSize, bool withTemperature);
    int todayWeekday() const;
};

}  // namespace valdoria

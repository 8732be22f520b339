#pragma once
// One guided circuit of the catalogue and the life of its package: its picture, key
// figures and description over a bottom bar that follows the package's state, read
// from the downloads service at each drawing and every 500 ms while shown:
// downloading (a spinner and the percentage), not installed (download), or
// installed in the announced version and the current language (remove, start).
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/Screen.h"

namespace platform {
class Text;
}

namespace valdoria {

class ProgressWaiting;

class ICircuitInfo : public Screen {
public:
    static constexpr const char* kSceneName = "screens.iCircuitInfo";
    static constexpr double kPollMs = 500;
    static constexpr double kPictureBand = 200, kPictureClip = 150, kNameStrip = 50;
    static constexpr double kButtonIcon = 20;
    static constexpr double kStartMs = 500;

    enum class BarState { Downloading, NotInstalled, Installed };

    explicit ICircuitInfo(Guide& guide);

    nlohmann::json item;
    std::string mainCircuitFolder;
    std::time_t viewCircuitStartTime = 0;
    // Set once the circuit was started from here: leaving then offers its survey.
    bool wasVisited = false;
    ProgressWaiting* progressDisplay = nullptr;
    platform::Text* statusText = nullptr;
    BarState barState = BarState::NotInstalled;

    // The labels of a code list ("1,3") in a code table, joined with ", "; codes without a label are skipped.
    static std::string codeLabels(const std::optional<std::string>& codes, const std::map<std::string, std::string>& table);

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    void displayBottomBar();
    void downloadCircuit(const std::string& zipName);
    // Forgets the installed version and removes the package's folders (only of a plain folder name).
    void removeCachedCircuit(const std::string& uId, const std::string& downloadFull);
    void cancelProgressBar();
    void onCloudNotification();

protected:
    void buildUI(platform::Group& group) override;
    void didShow() override;
    void didHide() override;
    void beforeLeaving() override;

private:
    void displayCircuit(platform::Group& group);
    std::string field(const char* key) const;
    bool leftBackwards_ = false;
    platform::Group* bar_ = nullptr;
};

}  // namespace valdoria

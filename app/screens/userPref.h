#pragma once
// The interest profile: who the user travels with, and 0 to 5 stars for each main
// theme of the guide and for the categories of six of them. The profile lives in the
// user-preference store, which the home screen and the thematic browser read to order
// their tiles; this screen writes it (and logs it) when the user leaves it. A first
// visit shows an explanation until it is acknowledged.
//
// Upright, the categories of a theme slide in as a second page; turned, both pages
// stand side by side.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/Screen.h"

namespace platform {
struct ImageSheet;
class ScrollView;
}  // namespace platform

namespace valdoria {

class IconSheet;
class StarRating;

struct PrefRecord {
    std::string name;  // the localisation key, also the store key
    std::string icon;
    std::string catId;  // "" for none
    int rating = 0;
};

class UserPref : public Screen {
public:
    static constexpr const char* kSceneName = "screens.userPref";
    static constexpr const char* kPartyKey = "whoAreWe";
    static constexpr const char* kCustomizedKey = "appCustomized";
    static constexpr double kRowPitch = 80, kIconSize = 40, kSlideMs = 1000, kRadioRow = 44;

    explicit UserPref(Guide& guide);
    ~UserPref() override;

    // The eight themes in screen order, and the category codes of each group.
    static std::vector<PrefRecord> themeTable();
    static const std::vector<std::pair<std::string, std::vector<std::string>>>& groupTable();
    // The text the analytics event carries: every theme, then every code, as "key:rating,",
    // then the travel party when one was chosen.
    std::string profileText() const;

    void saveUserPref();
    void openGroup(std::size_t themePosition);

    std::vector<PrefRecord> guideButtonTable;
    std::map<std::string, std::vector<PrefRecord>> subThematicTable;
    std::optional<std::size_t> displaySubThematic;

    void onReleaseUI() override;

protected:
    void onCreateData(const nlohmann::json& createParams) override;
    void buildUI(platform::Group& group) override;
    bool backOnePage() override;
    void beforeLeaving() override;

private:
    double pageWidth() const;
    void onBuildScreen1();
    void onBuildScreen2(bool slide);
    double renderItem(platform::Group& parent, platform::ScrollView* view, PrefRecord& record, double y, double width,
                      const std::shared_ptr<platform::ImageSheet>& sheet, const IconSheet* ref, bool customise,
                      std::size_t position);
    void setCurrentIconSheet(const std::string& catId);
    void flushIconSheet();
    void slidePages(double page1X, double page2X);

    platform::Group* page1_ = nullptr;
    platform::Group* page2_ = nullptr;
    std::vector<std::unique_ptr<StarRating>> ratings_;
    std::shared_ptr<platform::ImageSheet> categorySheet_;
    const IconSheet* categorySheetRef_ = nullptr;
};

}  // namespace valdoria

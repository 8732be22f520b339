#pragma once
// The reviews screen of a place, in three tabs over the bottom bar: the reviews users
// wrote with their star summary (open to everybody), the form to write one (for a
// device that holds a session; others are offered the account screen) and the report
// of wrong data (open to everybody). The backend client does the requests; the screen
// polls its state every 200 ms while shown.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/Screen.h"

namespace platform {
class ScrollView;
class TextField;
}

namespace valdoria {

class StarRating;
class UiButton;

// The star summary of a list of reviews: n reviews, the rated criteria parts by level.
struct ReviewSummary {
    int n = 0;
    std::array<int, 5> count{};  // count[0]: parts rated 1 ... count[4]: parts rated 5
    double average = 0;
    // The filled width of the bar of level (1 to 5) for a full bar of full.
    double filledWidth(int level, double full) const;
};

class RatePOI : public Screen {
public:
    static constexpr const char* kSceneName = "screens.ratePOI";
    static constexpr double kPollMs = 200;
    static constexpr double kBackMs = 500;
    static constexpr std::size_t kMaxTitleChars = 24, kMaxInfoChars = 500;
    static constexpr double kBarWidth = 180, kFieldHeight = 40, kArrowSize = 32;
    static constexpr const char* kErrorRows[4][2] = {
        {"rate.errorGPS", "gps"},
        {"rate.errorAdress", "address"},
        {"rate.errorBusinessHours", "businessHours"},
        {"rate.errorCloseBusiness", "closeBusiness"},
    };

    explicit RatePOI(Guide& guide);
    ~RatePOI() override;

    // The rated level of a criteria part ("overall:4"): its last character when a digit 1 to 5.
    static std::optional<int> partRating(const std::string& part);
    static ReviewSummary summarize(const nlohmann::json& comments);

    void onBuildScreen1();
    void onBuildScreen2();
    void onBuildScreen3();
    void onSetSubmitButton();
    void onCloudNotification();
    void selectTab(int page);

    std::string itemId;
    std::optional<nlohmann::json> currentComments;
    std::optional<int> ratingOverall;
    bool commentsCreated = false;
    std::array<bool, 4> errorTicks{};

    platform::TextField* titleField() const { return title_.get(); }
    platform::TextField* infoField() const { return info_.get(); }
    UiButton* submitButton() const { return submit_; }

    void onReleaseUI() override;

protected:
    void onCreateData(const nlohmann::json& createParams) override;
    void buildUI(platform::Group& group) override;
    void didShow() override;
    void willHide() override;
    void beforeLeaving() override;

private:
    platform::Group* newPage(int page);
    void removeFields();
    void showFields();
    void drawSpinner(platform::Group& page, const std::string& key);
    double drawPageTitle(platform::Group& page, const std::string& key);
    void drawComments(platform::Group& page, double top);
    void drawEmptyState(platform::Group& page);
    void submitReview();
    void submitErrorReport();
    UiButton* addSubmit(platform::Group& parent, platform::ScrollView* scroll, double y, std::function<void()> onTap);

    std::array<platform::Group*, 3> pages_{};
    std::array<UiButton*, 3> tabs_{};
    // Weak: the fields belong to the native layer, which may go before the screen when the app ends.
    platform::WeakRef<platform::TextField> title_;
    platform::WeakRef<platform::TextField> info_;
    UiButton* submit_ = nullptr;
    UiButton* errorSubmit_ = nullptr;
    std::unique_ptr<StarRating> stars_;
    platform::Handle poll_;
};

}  // namespace valdoria

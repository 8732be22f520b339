#pragma once
// The new-features pages that a finished content download ends on: one full-screen
// page per row of the content's features table (its picture under a light veil, its
// icon and its text in the current language), paged by a carousel with page bullets,
// a skip button to the home screen and, on the last page, the sign-up button.
// Content without features (the package failed or lists none) goes on to the home
// screen at once. It pushes no back step and is removed at every hide.
#include <memory>
#include <optional>
#include <vector>

#include "app/database/contentRows.h"
#include "app/screens/Screen.h"
#include "app/screens/pageControls.h"

namespace valdoria {

class Carousel;

class ShowFeatures : public Screen {
public:
    static constexpr const char* kSceneName = "screens.showFeatures";
    static constexpr const char* kFolder = "newFeatures";
    static constexpr const char* kAccountScene = "screens.myAccount";
    static constexpr double kPageTimeMs = 200;
    static constexpr double kVeilAlpha = 0.3;
    static constexpr double kIconGap = 12, kTextGap = 16, kSignUpGap = 24;
    static constexpr double kSignUpWidth = 200, kSignUpHeight = 44;

    explicit ShowFeatures(Guide& guide);

    std::optional<std::vector<FeatureRow>> featuretable;
    Carousel* board = nullptr;
    const PageBullets* bullets() const { return bullets_.get(); }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void didShow() override;
    void didHide() override;

private:
    bool hasPages() const { return featuretable && !featuretable->empty(); }
    void drawPage(platform::Group& page, const FeatureRow& feature, double left, bool last);

    platform::Group* carouselGroup_ = nullptr;
    platform::Group* uiGroup_ = nullptr;
    std::unique_ptr<PageBullets> bullets_;
};

}  // namespace valdoria

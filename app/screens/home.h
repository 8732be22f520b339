#pragma once
// The home screen, the root of the guide: under a header picture with the app's
// name, three panes chosen by tabs at the bottom: the guide (the search scope and
// the theme tiles, ordered by the user's ratings), my book (preferences, account,
// trips and the three user lists) and useful information (help, practical
// information, services). The day's ad lies over the header, and each showing runs,
// once its first frame is up, the daily content check that offers a content update.
//
// It reads no params and pushes no back step (the back key on the home screen
// leaves the app), builds its whole display at every show and releases it at every
// hide, and never removes itself: the re-initialisation after a content download does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "app/libs/UiButton.h"
#include "app/screens/Screen.h"

namespace platform {
class ScrollView;
}

namespace valdoria {

// One tile of a pane's grid.
struct HomeTile {
    // A localisation key, or for practical-information categories the category's own name.
    std::string name;
    std::optional<std::string> icon;        // a frame of the App icon sheet
    std::optional<std::string> iconFromDB;  // a picture under "infoPratiqueIcons/" of the documents folder
    std::optional<std::string> catId;
    std::function<void()> onTap;
    // Guide tiles: the stored rating, or minus the position when none is stored.
    double rating = 0;
};

class Home : public Screen {
public:
    static constexpr const char* kSceneName = "screens.home";
    static constexpr int kGuidePane = 1, kMyBookPane = 2, kUsefulInfoPane = 3;
    static constexpr double kFirstAdDelayMs = 2000;
    static constexpr double kForwardMs = 500;
    // The header picture and the sizes it is drawn for.
    static constexpr double kHeaderWidth = 720, kHeaderNominalHeight = 450;
    static constexpr double kWideHeaderWidth = 1440, kWideHeaderNominalHeight = 380;
    static constexpr double kBackgroundWidth = 360, kBackgroundHeight = 540;
    static constexpr double kAppNameFontSize = 32;
    // The tile grid.
    static constexpr double kTileHeight = 104, kTileGap = 2, kRowPitch = 106;
    static constexpr double kTileIconSize = 36;
    static constexpr double kTileFontBase = 12, kTileFontMax = 18, kTileFontStep = 24;
    static constexpr double kPaneGapTop = 6, kPaneGapBottom = 8, kBarRowGap = 2;

    explicit Home(Guide& guide);

    // --- Fields, kept while the screen lives.
    int currentPane = kGuidePane;
    std::vector<HomeTile> guideButtonTable;
    std::vector<HomeTile> myBookButtonTable;
    std::vector<HomeTile> catListButtonTable;
    std::optional<std::vector<RegionRow>> regionInfo;
    std::optional<std::string> lastCheckDate;
    bool isAdsDisplayed = false;
    std::optional<double> lastScrollViewYpos;
    double topDisplayY = 0;
    // The budget page's opener; nothing on the home screen itself calls it but the
    // budget tile of my book.
    std::function<void()> budgetOpener;

    // --- Called by the overlays above it.
    // The search scope changed: new bar text, region rows read again, icons redrawn.
    void refreshStartingPoi();
    // Region or city chosen in the starting-point overlay: the list of that kind.
    void selectStartingPoi(const std::string& displayMode);
    void onSetWhereAreYouFrom(const std::string& countryCode, const std::string& countryAdminCode, bool offer);
    void goToOffer(bool immediate);

    // --- Own steps.
    void onBuildScrollView();
    void onBuildGuide();
    void onBuildMyBook();
    void onBuildUSefullInfo();
    // Returns the y below the grid in the scroll content.
    double onBuildButtonMatrix(std::vector<HomeTile>& tiles, double top);
    void updateRegionInfo(bool force);
    bool showPoiInfo();
    void displayAroundMeButton();
    void clearAroundMeButton();
    void detectUpdate();
    // The location check of the theme tiles and the search icon: false (with the
    // refusal alert) for the around-me scope without a location fix.
    bool locationCheck();

    // The pane's scroll view while the screen is built (nullptr otherwise), for tests.
    platform::ScrollView* paneScrollView() const { return scrollView_; }
    // Columns of the tile grid for the current screen.
    int tileColumns() const;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void didShow() override;
    void willHide() override;

private:
    void makeGuideTiles();
    void makeMyBookTiles();
    void drawBackgroundPicture(platform::Group& group);
    void drawHeader(platform::Group& group);
    void drawTabs(platform::Group& group);
    void selectPane(int pane);
    void orderGuideTiles();
    void drawStartingPointBar();
    void drawMyBookBar();
    void drawHelpBar();
    void makeCatListTiles();
    void openCategory(const InfoCategoryRow& category);
    // A button of the bar row; centred: icon and label centred together, else from the left.
    UiButton* barButton(double x, double w, const std::string& label, const std::string& icon, bool centred,
                        std::function<void()> onTap);
    UiButton* iconButton(double x, const std::string& icon, std::function<void()> onTap);
    // What the buttons over the panes share: the bar's height, the scheme's top-button colours, a sheet icon.
    UiButtonParams topButton(platform::Group* group, double x, double y, double w) const;
    std::string tileText(const HomeTile& tile) const;
    double tileFontSize(double tileWidth) const;
    // The pane area's own group, so a pane rebuilt by a tab stays under the ad, the title bar and the tabs.
    platform::Group* paneArea_ = nullptr;
    platform::ScrollView* scrollView_ = nullptr;
    platform::Group* barRow_ = nullptr;
    UiButton* startingPointBar_ = nullptr;
    UiButton* searchIcon_ = nullptr;
    UiButton* infoIcon_ = nullptr;
    UiButton* aroundMeButton_ = nullptr;
    std::vector<UiButton*> tabs_;
    // Where the around-me button goes: below the guide's tiles.
    double guideGridBottom_ = 0;
    bool regionInfoRead_ = false;
};

}  // namespace valdoria

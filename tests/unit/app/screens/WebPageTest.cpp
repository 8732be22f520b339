// The web page screen over the web view stand-in: its history buttons follow the
// view's events, only web addresses are shown, the spinner ends with the load.
#include <algorithm>

#include "app/screens/embedWebsite.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

constexpr const char* kWebPage = "screens.embedWebsite";
constexpr const char* kPageA = "https://valdoria.example/a";
constexpr const char* kPageB = "https://valdoria.example/b";
// Taken from the view's own constant, so advancing the clock by it covers one whole load whatever
// that constant is.
constexpr double kLoadMs = platform::WebView::kLoadTimeMs;

// A test opens the page with open() when only the loaded result matters, and with loading() when
// it has to look at the spinner or act before the load ends. Each step that may start a load is
// then followed by load().
class WebPageTest : public HomeTest {
protected:
    // The slide outlasts a load: loading() opens without one and lets no time pass, so
    // that the page is still on its way.
    void open(const std::string& url) {
        valdoria::goToScreen(scenes(), kWebPage, platform::SceneOptions{"slideLeft", 250, {{"url", url}}});
        settle();
        ASSERT_EQ(current(), kWebPage);
    }
    void loading(const std::string& url) {
        valdoria::goToScreen(scenes(), kWebPage, platform::SceneOptions{"", 0, {{"url", url}}});
        ASSERT_EQ(current(), kWebPage);
    }
    // Null once the screen has been left. view() dereferences both this and the web view, so call
    // it only while the page is open.
    valdoria::EmbedWebsite* page() { return dynamic_cast<valdoria::EmbedWebsite*>(scenes().getScene(kWebPage)); }
    platform::WebView& view() { return *page()->webView(); }
    // Whether the back and forward buttons take touches.
    std::pair<bool, bool> enabled() { return {!page()->backButton->isDisable, !page()->nextButton->isDisable}; }
    // Moves the clock over one load and then runs what is still pending. The tests also call it
    // where no load is expected, so that one started by mistake would have had time to show.
    void load() {
        driver->advance(kLoadMs);
        driver->idle();
    }
    // Matches a part of any console line, so the expected text can be given without whatever the
    // log puts around it.
    bool consoleHas(const std::string& part) {
        return std::any_of(console.begin(), console.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }
};

TEST_F(WebPageTest, TheHistoryButtonsFollowTheViewsEventsAndRefusedLinksAreNotShown) {
    boot(Boot().in("en"));
    loading(kPageA);
    // at(0) throws when no load was recorded, which fails the test here instead of reading past
    // the end.
    EXPECT_EQ(sys().recorder().callsOf("webView.load").at(0)["url"], kPageA);
    EXPECT_EQ(enabled(), std::make_pair(true, true)) << "before the first event";
    EXPECT_TRUE(page()->spinning());
    load();
    EXPECT_EQ(enabled(), std::make_pair(false, false)) << "a history of one page";
    EXPECT_FALSE(page()->spinning());

    // The history is now A, B with B shown, so there is a page behind and none ahead: back on,
    // forward off. Going back to A turns the pair round.
    view().followLink(kPageB);
    load();
    EXPECT_EQ(enabled(), std::make_pair(true, false));
    driver->tap(*page()->backButton);
    load();
    EXPECT_EQ(view().url(), kPageA);
    EXPECT_EQ(enabled(), std::make_pair(false, true));
    driver->tap(*page()->nextButton);
    load();
    EXPECT_EQ(view().url(), kPageB);
    EXPECT_EQ(enabled(), std::make_pair(true, false));
    // B is the last page of the history, so the forward button is disabled and the address must
    // still be B after the time of a load.
    driver->tap(*page()->nextButton);
    load();
    EXPECT_EQ(view().url(), kPageB) << "a dimmed button does nothing";

    // None of these is an http or https address. Each is followed from B, so an unchanged address
    // and a console line naming the link together show that it was refused, not merely slow.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "intent://valdoria.example/x", "about:blank"}) {
        SCOPED_TRACE(link);
        view().followLink(link);
        load();
        EXPECT_EQ(view().url(), kPageB);
        EXPECT_TRUE(consoleHas(std::string("not followed: ") + link));
    }
    // A refused link adds no entry and drops none: B is still the last of two pages.
    EXPECT_EQ(enabled(), std::make_pair(true, false)) << "the history is as it was";

    takeSnapshot("web.png");
    expectLikeReference("web.png", "embedWebsite", runName(Boot().in("en")));

    back();
    settle();
    EXPECT_EQ(current(), kHome);
    EXPECT_EQ(scenes().getScene(kWebPage), nullptr);
    EXPECT_FALSE(sys().recorder().callsOf("webView.stop").empty());
    EXPECT_FALSE(driver->shows(kPageB)) << "the web view went with the screen";
}

TEST_F(WebPageTest, OnlyAbsoluteWebAddressesAreLoaded) {
    boot(Boot().in("en"));
    // Each entry misses in its own way: another scheme, a path alone, a host without a scheme, or
    // a single slash after the scheme.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "/valdoria/page.html", "www.valdoria.example",
                            "http:/one-slash", "ftp://valdoria.example/a"}) {
        SCOPED_TRACE(url);
        open(url);
        load();
        // The recorder is read over the whole test, so this also says that no earlier address of
        // the loop was loaded.
        EXPECT_TRUE(sys().recorder().callsOf("webView.load").empty());
        EXPECT_TRUE(consoleHas(std::string("not shown: ") + url));
        EXPECT_FALSE(page()->spinning());
        EXPECT_EQ(enabled(), std::make_pair(false, false));
        back();
        settle();
        ASSERT_EQ(current(), kHome);
    }
    // The scheme is matched without regard to case. The count of one relies on the loop above
    // having loaded nothing.
    open("HTTPS://valdoria.example/upper");
    EXPECT_EQ(sys().recorder().callsOf("webView.load").size(), 1u);
}

TEST_F(WebPageTest, AFailedLoadStopsTheSpinnerAndARebuildDuringALoadEndsIt) {
    boot(Boot().in("en"));
    // Names under .invalid are reserved and never resolve, so this address passes the check on its
    // form and then fails to load.
    loading("https://nowhere.invalid/");
    EXPECT_TRUE(page()->spinning());
    load();
    EXPECT_FALSE(page()->spinning());
    back();
    settle();

    // Opened with loading() because settling would let the load finish before the screen is
    // turned.
    loading(kPageA);
    ASSERT_TRUE(page()->spinning());
    // Kept to compare after the turn: a new view in its place would have lost the load under way.
    const platform::WebView* before = page()->webView();
    sys().rotate();
    driver->idle();
    EXPECT_FALSE(page()->spinning()) << "for good";
    EXPECT_EQ(page()->webView(), before) << "the same view, resized";
    EXPECT_DOUBLE_EQ(view().width(), guide().uiLib->screenW);
    // The load ends after the rebuild. The page must arrive, and its end must not bring the
    // spinner back.
    load();
    EXPECT_EQ(view().url(), kPageA) << "the page kept loading";
    EXPECT_FALSE(page()->spinning());
}

TEST_F(WebPageTest, OnATurnedTabletThePageFillsTheSpaceBetweenTheBars) {
    const Boot b = Boot().in("fr").on("tablet", true).withScheme("white");
    boot(b);
    open(kPageA);
    load();
    const valdoria::UiLib& ui = *guide().uiLib;
    // What is left of the screen's height once the part above viewY and the bottom bar are taken
    // off.
    EXPECT_DOUBLE_EQ(view().height(), ui.screenH - ui.viewY - ui.bottomBar);
    takeSnapshot("web.png");
    expectLikeReference("web.png", "embedWebsite", runName(b));
}

}  // namespace
}  // namespace home_test

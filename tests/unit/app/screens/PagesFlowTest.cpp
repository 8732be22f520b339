// The local-information pages as a person reaches them, in each language and
// scheme: practical information and help, the budget and the about page, held
// against their reviewed references; then what their layouts promise.
#include "app/screens/about.h"
#include "app/screens/budget.h"
#include "app/screens/displayGenericItemList.h"
#include "tests/unit/app/screens/PagesFixture.h"

namespace home_test {
namespace {

// Each language has its own flow script, pages-fr.flow or pages-en.flow, which has to leave the
// four named pictures behind. They are compared once the whole flow has run, each under the run's
// name followed by the picture's, such as "-budget".
TEST_F(PagesTest, ThePagesReachedFromTheHomeScreenAndTheMenuInBothLanguagesAndSchemes) {
    for (const Boot& b : {Boot().in("fr").withScheme("dark"), Boot().in("en").withScheme("white")}) {
        SCOPED_TRACE(runName(b));
        boot(b);
        ASSERT_TRUE(runFlow("pages-" + b.language + ".flow"));
        for (const char* shot : {"info-list", "info-entry", "budget", "about"}) {
            expectLikeReference(std::string(shot) + ".png", "pages", runName(b) + "-" + shot);
        }
    }
}

TEST_F(PagesTest, BudgetLabelsStandRightAlignedOnTheCentreLineLegibleInEitherScheme) {
    // The second run turns the phone, so the centre line and the first label's offset are also
    // checked on a screen with other proportions.
    for (const Boot& b : {Boot().in("en").withScheme("white"), Boot().in("fr").on("phone", true).withScheme("dark")}) {
        SCOPED_TRACE(runName(b));
        boot(b);
        valdoria::goToScreen(scenes(), valdoria::Budget::kSceneName, platform::SceneOptions{"", 0, nullptr});
        settle();
        const valdoria::UiLib& ui = *guide().uiLib;
        // Without an override the page counts as opaque black, and the contrast is measured
        // against that.
        const platform::Color page = ui.overideDefaultBackground.value_or(platform::Color{0, 0, 0, 1});
        // Starts below zero so that the first label passes even at y 0; from then on each label
        // must stand lower than the one before.
        double previousY = -1;
        // The same strings serve as object names and as text keys.
        for (const char* key : valdoria::Budget::kLabels) {
            const auto* label = dynamic_cast<const platform::Text*>(onScreen(key));
            ASSERT_NE(label, nullptr) << key;
            EXPECT_EQ(label->text(), text(key));
            // An anchor of 1 makes x the right edge of the text, so on a screen 320 wide the
            // labels all end at 160, whatever their length.
            EXPECT_DOUBLE_EQ(label->anchorX, 1);
            EXPECT_DOUBLE_EQ(label->x, ui.screenW / 2);
            EXPECT_GT(label->y, previousY);
            previousY = label->y;
            // 4.5 is the web guidelines' minimum for normal text. White on black would give (1 +
            // 0.05) / (0 + 0.05) = 21.
            EXPECT_GE(contrast(label->fill.color, page), 4.5) << key;
        }
        // A screen at most 320 high starts the labels 10 below the title bar, else 20.
        const auto* first = onScreen(valdoria::Budget::kLabels[0]);
        EXPECT_DOUBLE_EQ(first->y, ui.screenH <= 320 ? 10 : 20);
    }
}

TEST_F(PagesTest, AboutIsTheSameInBothLanguagesButForItsTextsAndBackWithQuickTransitionsHasNoEffect) {
    std::vector<std::string> versions;
    for (const char* lang : {"fr", "en"}) {
        boot(Boot().in(lang).withSettings({{"uiQuickTransition", true}}));
        valdoria::goToScreen(scenes(), valdoria::About::kSceneName, platform::SceneOptions{"", 0, nullptr});
        settle();
        const auto* version = dynamic_cast<const platform::Text*>(onScreen("about.version"));
        ASSERT_NE(version, nullptr);
        versions.push_back(version->text());
        EXPECT_TRUE(driver->shows(text("about.powerBy")));
        ASSERT_TRUE(driver->back());
        // The clock does not move, so with quick transitions on, the page must already be gone
        // without waiting for a slide.
        driver->advance(0);
        driver->idle();
        EXPECT_EQ(current(), kHome) << "at once";
        EXPECT_EQ(scenes().getScene(valdoria::About::kSceneName), nullptr);
    }
    EXPECT_EQ(versions, (std::vector<std::string>{"(V.5.1)", "(V.5.1)"}));
}

TEST_F(PagesTest, TheEntryListKeepsItsPlaceOnTheWayBackAndShortensLongTitles) {
    boot(Boot().in("en"));
    json entries = json::array();
    for (int i = 1; i <= 30; ++i) {
        // Entry 1 alone gets 60 extra letters, which makes it too long for its row; the others
        // stay short.
        const std::string title = "Entry " + std::to_string(i) + std::string(i == 1 ? 60 : 0, 'x');
        entries.push_back(json{{"title", title},
                               {"info", "Line one\n\nLine two"},
                               {"moreInfo", "Heading||- first\n\n- second\nplain"},
                               {"phone", "+15145550100"},
                               {"web", "https://valdoria.example/e"}});
    }
    valdoria::goToScreen(scenes(), valdoria::DisplayGenericItemList::kSceneName,
                         platform::SceneOptions{"", 0, {{"itemTable", entries}, {"title", "Many"}}});
    settle();
    // The pointer is kept for the end of the test, where it shows that the return found this very
    // list.
    auto* list = dynamic_cast<valdoria::DisplayGenericItemList*>(scenes().getScene(current()))->listView();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getNumRows(), 30u);
    const auto* longTitle = textObject(std::string("Entry 1") + std::string(60, 'x'));
    EXPECT_EQ(longTitle, nullptr) << "cut";
    bool ellipsis = false;
    // The x after the 1 keeps "Entry 10" to "Entry 19" from matching, so this finds the shortened
    // first title and nothing else.
    for (const platform::Text* t : screenTexts()) ellipsis |= t->text().rfind("Entry 1x", 0) == 0 && t->text().ends_with("...");
    EXPECT_TRUE(ellipsis);

    list->scrollToIndex(20);
    driver->idle();
    // Read after the scroll has come to rest; a value taken midway would not match the position on
    // return.
    const double position = list->getContentPosition().y;
    // Row 22 is close to the row scrolled to, so it is on screen for the tap. Rows count from 1
    // here, as the title "ENTRY 22" confirms.
    const auto bounds = list->row(22)->contentBounds();
    driver->tapAt((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
    settle();
    ASSERT_EQ(current(), "screens.displayGenericItem");
    EXPECT_TRUE(driver->shows("ENTRY 22"));
    // Heading, two bullets and a plain line; the doubled bars and blank lines add nothing.
    for (const char* shown : {"Heading", "first", "second", "plain", "Line one", "Line two"}) {
        EXPECT_TRUE(driver->shows(shown)) << shown;
    }
    EXPECT_NE(onScreen("contact.phone"), nullptr);
    EXPECT_NE(onScreen("contact.web"), nullptr);
    // The entries carry a phone number and a web address but no location, so there is no
    // directions button to draw.
    EXPECT_EQ(onScreen("contact.directions"), nullptr);
    back();
    settle();
    EXPECT_EQ(list, dynamic_cast<valdoria::DisplayGenericItemList*>(scenes().getScene(current()))->listView())
        << "the same list, not rebuilt";
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, position);
}

}  // namespace
}  // namespace home_test

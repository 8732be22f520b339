// The item page of both search screens: an addition to a trip from the page is stored
// and the page is drawn again with its trip button on.
#include <functional>

#include "app/libs/UiButton.h"
#include "app/screens/aroundMe.h"
#include "app/screens/mainSearch.h"
#include "app/screens/overlayAddToTrip.h"
#include "tests/unit/app/screens/search/SearchFixture.h"

namespace search_test {
namespace {

using valdoria::AroundMe;
using valdoria::MainSearch;

// Opens the item page of the first row on either search screen, adds the item to the noon slot
// through the add-to-trip overlay, and checks both the stored trip and the redrawn button. Each
// case supplies only the way to its first row; one loop runs the same steps and checks on both.
// The first row is opened by calling the screen's row handler, while the trip button and the slot
// are tapped.
class SearchItemPageTest : public SearchTest {
protected:
    const valdoria::UiButton* tripButton(const std::string& scene) {
        return dynamic_cast<const valdoria::UiButton*>(inScene(scene, "choice.trip"));
    }
};

TEST_F(SearchItemPageTest, AnAdditionToATripFromTheItemPageRedrawsThePage) {
    // The openers run inside the test body, so their lambdas capture the fixture to reach its
    // scenes and helpers.
    struct Case {
        const char* scene;
        std::function<void()> openFirstRow;
    };
    const Case cases[] = {
        {AroundMe::kSceneName,
         [this] {
             valdoria::goToScreen(scenes(), AroundMe::kSceneName, platform::SceneOptions{"", 0, nullptr});
             settle();
             auto* screen = screenAs<AroundMe>(AroundMe::kSceneName);
             ASSERT_FALSE(screen->tabRows().empty());
             screen->onRowTouch(1);
         }},
        {MainSearch::kSceneName,
         [this] {
             valdoria::goToScreen(scenes(), MainSearch::kSceneName,
                                  platform::SceneOptions{"", 0, {{"searchMode", "all"}}});
             settle();
             auto* screen = screenAs<MainSearch>(MainSearch::kSceneName);
             // The text is set on the screen directly, so the list has to be refreshed by hand
             // before a row can be touched.
             screen->text = "lac";
             screen->onUpdateList();
             ASSERT_FALSE(screen->itemTable->empty());
             screen->onRowTouch(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new boot for each screen: the count of exactly one trip below holds for the second
        // screen only if the first one's trip is gone.
        boot(Boot().in("en"));
        fix();
        c.openFirstRow();
        settle();
        ASSERT_NE(tripButton(c.scene), nullptr);
        EXPECT_FALSE(tripButton(c.scene)->isSelected());
        tapIn(c.scene, "choice.trip");
        ASSERT_EQ(scenes().overlayName(), valdoria::OverlayAddToTrip::kSceneName);
        auto* overlay = dynamic_cast<valdoria::Screen*>(scenes().overlay());
        ASSERT_TRUE(overlay && overlay->sceneGroup);
        const platform::DisplayObject* slot = find(*overlay->sceneGroup, "addToTrip.slot.trip.noon");
        ASSERT_NE(slot, nullptr);
        driver->tap(*slot);
        settle();
        EXPECT_EQ(guide().userDB->getAllMyTrip().size(), 1u);
        // The button is looked up again instead of kept from before the tap, since a redraw may
        // replace the object.
        ASSERT_NE(tripButton(c.scene), nullptr);
        EXPECT_TRUE(tripButton(c.scene)->isSelected()) << "the page is drawn again";
    }
}

}  // namespace
}  // namespace search_test

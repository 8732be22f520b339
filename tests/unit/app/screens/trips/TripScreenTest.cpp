// The trip screen: days added and removed (the later ones renumbered), the slots and
// their rows, one of two equal entries removed, an entry moved to another day through
// the add-to-trip overlay, the slot "+" through the browser and back, the theme
// chooser, the day on the map with its directions, the card, a missing trip, and
// what other screens stored meanwhile kept and shown.
#include "tests/unit/app/screens/trips/TripFixture.h"

#include "app/screens/overlayAddThematicToTrip.h"
#include "platform/display/Text.h"
#include "tests/support/TempDir.h"

namespace trip_test {
namespace {

// Prepares trips directly in the user database, opens them on the trip screen and checks each
// action twice: in the stored day and in the rows or day line shown. A stored slot is a pair of
// comma-ended lists, ids and types, matched by position, with "0" for a place and "1" for an
// event. The list draws six slot headers even for an empty day, and items follow their header, so
// the row numbers used here count headers too. Because the database is written behind the screen's
// back, a trip is made complete before it is opened, or the screen has to move to the changed day
// to show it.
class TripScreenTest : public TripTest {
protected:
    // A trip with n days; the first day's slots as given (slot key -> ids, types).
    std::int64_t makeTrip(const std::string& name, int days,
                          const std::vector<std::tuple<std::string, std::string, std::string>>& slots = {}) {
        // The new trip already has day 1, so the loop starts at 2; makeTrip("Move", 2) adds a
        // single day. These calls log no "Trip" event, which the analytics counts below rely on.
        const std::int64_t id = *db().addTrip(name);
        for (int d = 2; d <= days; ++d) db().addDayToTrip(id, d);
        TripDayRow first = storedDay(id, 1);
        for (const auto& [key, ids, types] : slots) {
            // The slot describes which two fields of the day row belong to the key, as member
            // pointers. The result is used unchecked, so the key has to be a real one such as
            // "trip.noon".
            const valdoria::TripSlot* slot = valdoria::tripSlot(key);
            first.*slot->ids = ids;
            first.*slot->types = types;
        }
        // Writes the whole day back, also when no slots were given.
        db().updateTripDay(first);
        return id;
    }
    std::string dayLine() {
        auto* t = dynamic_cast<const platform::Text*>(shown("trip.dayLine"));
        // Gives an empty string when the line is not shown or is not a text, so a comparison fails
        // instead of crashing.
        return t ? t->text() : "";
    }
};

TEST_F(TripScreenTest, DaysAreAddedAndAMiddleDayRemovedWithTheLaterOnesRenumbered) {
    boot(Boot().in("en"));
    const auto p = places(1);
    const std::int64_t id = makeTrip("Days", 1);
    openTrip(id);
    EXPECT_EQ(dayLine(), "DAY 1 / 1");
    tapShown("trip.edit");
    // The button exists but is hidden here, so visibility is checked and not absence.
    EXPECT_FALSE(shown("trip.removeDay")->isVisible) << "a one-day trip keeps its day";
    tapShown("trip.edit");
    // There is no day before the first: the arrow leaves the line as it was.
    tapShown("trip.previousDay");
    EXPECT_EQ(dayLine(), "DAY 1 / 1");
    // The next arrow on the last day offers a new one; cancel changes nothing.
    tapShown("trip.nextDay");
    answer(1);
    EXPECT_EQ(db().getTripDayListTable(id).size(), 1u);
    for (int n = 2; n <= 3; ++n) {
        tapShown("trip.nextDay");
        answer(2);
        EXPECT_EQ(dayLine(), "DAY " + std::to_string(n) + " / " + std::to_string(n));
    }
    const auto trip = analytics("Trip");
    // Days 2 and 3 gave one event each and the cancelled offer gave none; "other" carries the
    // number of the added day.
    ASSERT_EQ(trip.size(), 2u);
    EXPECT_EQ(trip[1]["params"]["action"], "addDay");
    EXPECT_EQ(trip[1]["params"]["other"], 3);
    // Day 3 gets an item, then day 2 goes: day 3 is day 2 now.
    trip_test::TripDayRow third = storedDay(id, 3);
    // Written straight to storage while the screen shows day 3. The item serves as a marker to
    // recognise this day by once its number has changed.
    third.morningId = p[0] + ",";
    third.morningType = "0,";
    db().updateTripDay(third);
    tapShown("trip.previousDay");
    EXPECT_EQ(dayLine(), "DAY 2 / 3");
    tapShown("trip.edit");
    ASSERT_TRUE(shown("trip.removeDay")->isVisible);
    tapShown("trip.removeDay");
    answer(2);
    // Removing day 2 of 3 leaves the screen on the day before it, with the total lowered.
    EXPECT_EQ(dayLine(), "DAY 1 / 2");
    const auto days = db().getTripDayListTable(id);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].dayNum, 2);
    EXPECT_EQ(days[1].morningId, p[0] + ",");
    tapShown("trip.nextDay");
    EXPECT_EQ(rows(), (std::vector<std::string>{"trip.morning", p[0], "trip.noon", "trip.afternoon", "trip.supper",
                                                "trip.night", "trip.sleep"}));
}

TEST_F(TripScreenTest, SlotsListPlacesBeforeEventsAndSkipWhatIsGoneOrDamaged) {
    boot(Boot().in("en"));
    const auto p = places(2);
    const auto e = events(1);
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(e.size(), 1u);
    // Morning stores the event first, yet lists p[0], p[0], e[0]. Noon has two ids but one type,
    // so the pairs cannot be matched and the whole slot stays empty. Night skips only the unknown
    // id and keeps p[1].
    const std::int64_t id = makeTrip("Slots", 1,
                                     {{"trip.morning", e[0] + "," + p[0] + "," + p[0] + ",", "1,0,0,"},
                                      {"trip.noon", p[0] + "," + p[1] + ",", "0,"},
                                      {"trip.night", "no-such-place," + p[1] + ",", "0,0,"}});
    openTrip(id);
    EXPECT_EQ(rows(), (std::vector<std::string>{"trip.morning", p[0], p[0], e[0], "trip.noon", "trip.afternoon",
                                                "trip.supper", "trip.night", p[1], "trip.sleep"}));
    // The item table leaves headers out: its third entry is the event, drawn as row 4.
    EXPECT_TRUE(trip()->itemTable[2].isEvent);
}

TEST_F(TripScreenTest, RemovingOneOfTwoEqualEntriesKeepsTheOther) {
    boot(Boot().in("en"));
    const auto p = places(2);
    const std::int64_t id = makeTrip("Twice", 1, {{"trip.morning", p[0] + "," + p[1] + "," + p[0] + ",", "0,0,0,"}});
    openTrip(id);
    tapShown("trip.edit");
    // The rows are header, p[0], p[1], p[0]: the first match is row 2, and searching on from row 3
    // finds row 4. Removing by id alone would take row 2 instead.
    const size_t second = rowOf(p[0], rowOf(p[0]) + 1);
    ASSERT_EQ(second, 4u);
    tapInRow(second, "trip.removeItem");
    EXPECT_EQ(storedDay(id, 1).morningId, p[0] + "," + p[1] + ",");
    EXPECT_EQ(storedDay(id, 1).morningType, "0,0,");
    // Six headers and the two remaining items.
    EXPECT_EQ(rows().size(), 8u) << "only the touched row went";
    // The first one now, then the other place: the slot is empty.
    tapInRow(rowOf(p[0]), "trip.removeItem");
    // The row is asked for again because the removal before it moved p[1] up from row 3 to row 2.
    tapInRow(rowOf(p[1]), "trip.removeItem");
    EXPECT_EQ(storedDay(id, 1).morningId, "");
    EXPECT_EQ(storedDay(id, 1).morningType, "");
}

TEST_F(TripScreenTest, AnEntryMovesToAnotherDayThroughTheOverlay) {
    boot(Boot().in("en"));
    const auto p = places(1);
    const std::int64_t id = makeTrip("Move", 2, {{"trip.morning", p[0] + "," + p[0] + ",", "0,0,"}});
    openTrip(id);
    tapShown("trip.edit");
    // Row 2 is the first of the two equal entries, right under the morning header.
    tapInRow(2, "trip.moveItem");
    ASSERT_EQ(scenes().overlayName(), valdoria::OverlayAddToTrip::kSceneName);
    tapShown("addToTrip.nextDay");
    tapShown("addToTrip.slot.trip.supper");
    EXPECT_EQ(scenes().overlayName(), "");
    EXPECT_EQ(storedDay(id, 1).morningId, p[0] + ",") << "the other equal entry stays";
    EXPECT_EQ(storedDay(id, 2).supperId, p[0] + ",");
    EXPECT_EQ(storedDay(id, 2).supperType, "0,");
    // The trip screen stays on the day the entry left, although the overlay went on to day 2.
    EXPECT_EQ(dayLine(), "DAY 1 / 2");
    // The overlay stores the day it last used, here the target of the move.
    EXPECT_EQ(guide().appProps->get(valdoria::OverlayAddToTrip::kDayKey), 2);
    // Nothing moves, nothing is logged.
    EXPECT_TRUE(analytics("Trip").empty());
}

TEST_F(TripScreenTest, AnOverlayDayAddedDuringAMoveIsATargetAndNotNumberedTwice) {
    boot(Boot().in("en"));
    const auto p = places(1);
    const std::int64_t id = makeTrip("Grow", 1, {{"trip.noon", p[0] + ",", "0,"}});
    openTrip(id);
    tapShown("trip.edit");
    // Morning is empty, so its header is row 1, the noon header row 2 and the item row 3.
    tapInRow(3, "trip.moveItem");
    tapShown("addToTrip.nextDay");
    // The overlay was on the only day, so its next arrow offers a new one, and the second button
    // accepts it.
    answer(2);
    tapShown("addToTrip.slot.trip.morning");
    EXPECT_EQ(storedDay(id, 1).noonId, "");
    EXPECT_EQ(storedDay(id, 2).morningId, p[0] + ",");
    // The total has to include the day the overlay added, though the trip screen did not add it
    // itself.
    EXPECT_EQ(dayLine(), "DAY 1 / 2");
    // The screen's own new day is day 3, not a second day 2.
    tapShown("trip.nextDay");
    // The first arrow goes to day 2, the second offers day 3. With a stale count of one day, the
    // screen would offer a new day too early and number it 2.
    tapShown("trip.nextDay");
    answer(2);
    std::vector<std::int64_t> numbers;
    for (const auto& d : db().getTripDayListTable(id)) numbers.push_back(d.dayNum);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(TripScreenTest, TheSlotPlusPicksInTheBrowserAndComesBackWithTheItem) {
    boot(Boot().in("en"));
    fix();
    const std::int64_t id = makeTrip("Pick", 1);
    openTrip(id);
    tapShown("trip.plus.trip.sleep");
    ASSERT_EQ(current(), valdoria::WhatToDo::kSceneName);
    // The slot key travels to the browser in the scene's parameters; it tells the item page later
    // where the pick belongs.
    EXPECT_EQ(browser()->params, json({{"addToTrip", "trip.sleep"}, {"catId", "h"}, {"titleId", "home.hotel"}}));
    tapCategory("wtd.all");
    tapRow(1);
    const std::string picked = (*browser()->itemTable)[0].id;
    // With a slot already named, the trip button stores the item and returns to the trip without
    // opening the add-to-trip overlay.
    tapNamed("choice.trip");
    settle();
    ASSERT_EQ(current(), kTrip);
    EXPECT_EQ(storedDay(id, 1).sleepId, picked + ",");
    // Sleep is the last slot: its header is row 6 and the other slots are empty, so the item is
    // row 7.
    EXPECT_EQ(rowOf(picked), 7u) << "under its slot's header";
    // The same place again, this time for the night through a theme.
    tapShown("trip.plus.trip.night");
    // Sleep led straight to hotels, but night can hold several kinds of place, so a theme is
    // chosen first.
    ASSERT_EQ(scenes().overlayName(), valdoria::OverlayAddThematicToTrip::kSceneName);
    tapShown("theme.v");
    ASSERT_EQ(current(), valdoria::WhatToDo::kSceneName);
    EXPECT_EQ(browser()->params, json({{"addToTrip", "trip.night"}, {"catId", "v"}, {"titleId", "home.visitePatrimoine"}}));
    back();
    ASSERT_EQ(current(), kTrip);
    EXPECT_EQ(storedDay(id, 1).nightId, "") << "back without a pick adds nothing";
    const auto trips = analytics("Trip");
    // Only the hotel counts; the visit to the browser that ended with the back key logged nothing.
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0]["params"]["action"], "add");
}

TEST_F(TripScreenTest, TheThemeChooserClosesOnItsVeilWithoutACall) {
    boot(Boot().in("en"));
    openTrip(makeTrip("Veil", 1));
    tapShown("trip.plus.trip.morning");
    ASSERT_EQ(scenes().overlayName(), valdoria::OverlayAddThematicToTrip::kSceneName);
    // The bottom left corner, five points in from both edges, where the veil and not a theme
    // button takes the tap.
    driver->tapAt(5, sys().display().contentHeight() - 5);
    settle();
    EXPECT_EQ(scenes().overlayName(), "");
    EXPECT_EQ(current(), kTrip);
    // The back key then acts on the trip screen itself.
    back();
    EXPECT_EQ(current(), home_test::kHome);
}

TEST_F(TripScreenTest, TheDayOnTheMapAndItsDirections) {
    boot(Boot().in("en"));
    const auto p = places(2);
    const std::int64_t id = makeTrip("Map", 2, {{"trip.morning", p[0] + "," + p[1] + ",", "0,0,"}});
    openTrip(id);
    tapShown("trip.mapToggle");
    ASSERT_TRUE(trip()->screenMap().isMapDisplayed());
    EXPECT_TRUE(shownButton("trip.mapToggle")->isSelected());
    EXPECT_EQ(shown("trip.edit"), nullptr);
    ASSERT_NE(trip()->screenMap().staticPinGroup(), nullptr);
    // One pin for each of the day's two places.
    EXPECT_EQ(trip()->screenMap().staticPinGroup()->children().size(), 2u);
    tapShown("trip.directions");
    const auto opened = sys().recorder().callsOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    const std::string url = opened[0].value("url", "");
    EXPECT_NE(url.find("saddr="), std::string::npos) << url;
    EXPECT_NE(url.find("&daddr="), std::string::npos) << url;
    const auto trips = analytics("Trip");
    ASSERT_EQ(trips.size(), 2u);
    EXPECT_EQ(trips[0]["params"]["action"], "viewMap");
    EXPECT_EQ(trips[1]["params"]["action"], "carDir");
    EXPECT_EQ(trips[1]["params"]["other"], 2);
    // Back to the list; an empty day's directions are disabled.
    tapShown("trip.mapToggle");
    EXPECT_FALSE(trip()->screenMap().isMapDisplayed());
    // Day 2 was made without items, so there is nowhere to be directed to.
    tapShown("trip.nextDay");
    EXPECT_TRUE(shownButton("trip.directions")->isDisable);
}

TEST_F(TripScreenTest, ATouchedRowShowsItsCardAndBackReturnsToTheList) {
    boot(Boot().in("en"));
    const auto p = places(1);
    openTrip(makeTrip("Card", 1, {{"trip.noon", p[0] + ",", "0,"}}));
    tapRowOf(3);
    EXPECT_EQ(trip()->displayPage, 2);
    // The card counts items from 1 without headers: row 3 of the list is item 1.
    EXPECT_EQ(trip()->displayPOI, 1u);
    EXPECT_TRUE(shownButton("choice.trip")->isDisable) << "the card's own trip button is off";
    back();
    EXPECT_EQ(current(), kTrip);
    EXPECT_EQ(trip()->displayPage, 1);
    // In edit mode upright, a touched row opens nothing.
    tapShown("trip.edit");
    // Forgets the item of the earlier card, so the next touch starts with none chosen.
    trip()->displayPOI.reset();
    tapRowOf(3);
    EXPECT_EQ(trip()->displayPage, 1);
}

TEST_F(TripScreenTest, ATitleThatCannotBeCentredStartsFiftyPointsTimesTheRatioFromTheLeft) {
    // A turned high-resolution tablet (ratio 1.5): the left pane is too narrow to centre
    // this name with 75 points free on each side.
    boot(Boot().in("en").on("tablet", true));
    openTrip(makeTrip("Summer by the lake", 1));
    auto* title = dynamic_cast<const platform::Text*>(shown("trip.title"));
    ASSERT_NE(title, nullptr);
    const double r = guide().uiLib->sizeRatio;
    ASSERT_EQ(r, 1.5);
    // Anchor 0 makes x the left edge of the text, so the next check is of where the title starts:
    // 50 * 1.5 = 75.
    EXPECT_EQ(title->anchorX, 0);
    EXPECT_EQ(title->x, 50 * r);
}

TEST_F(TripScreenTest, AMissingTripShowsAnEmptyStateAndGoesBack) {
    boot(Boot().in("en"));
    openTrip(4242);
    EXPECT_NE(shown("trip.empty"), nullptr);
    EXPECT_EQ(trip()->listView(), nullptr);
    // The changes are called directly, as the empty state gives nothing to tap. With no trip
    // behind the screen they must return without storing anything or creating a trip.
    trip()->addItemTo("1", 0, "trip.morning");
    trip()->changePoiInTrip("1", 0, 4242, 1, "trip.noon");
    EXPECT_TRUE(db().getAllMyTrip().empty());
    back();
    EXPECT_EQ(current(), home_test::kHome);
}

TEST_F(TripScreenTest, WhatAnItemPageStoresMeanwhileShowsOnReturnAndIsKept) {
    boot(Boot().in("en"));
    fix();
    const auto p = places(1);
    const std::int64_t id = makeTrip("Live", 1);
    openTrip(id);
    // The browser's item page adds to this trip (auto mode) while the trip screen lives beneath.
    valdoria::goToScreen(scenes(), valdoria::WhatToDo::kSceneName,
                         platform::SceneOptions{"", 0, {{"catId", "h"}, {"titleId", "home.hotel"}}});
    settle();
    tapCategory("wtd.all");
    tapRow(1);
    const std::string picked = (*browser()->itemTable)[0].id;
    // Puts the overlay on day 1, the trip's only day, so its next arrow is sure to offer a new
    // one.
    guide().appProps->set(valdoria::OverlayAddToTrip::kDayKey, 1);
    tapNamed("choice.trip");
    // This browser was opened without a slot in its parameters, so the trip button asks for day
    // and slot through the overlay.
    ASSERT_EQ(scenes().overlayName(), valdoria::OverlayAddToTrip::kSceneName);
    tapShown("addToTrip.nextDay");
    answer(2);
    tapShown("addToTrip.slot.trip.noon");
    EXPECT_EQ(storedDay(id, 2).noonId, picked + ",");
    // Goes back until the trip shows, at most three times, so a wrong turn ends in a failed check
    // and not in an endless loop.
    for (int pages = 0; pages < 3 && current() != kTrip; ++pages) back();
    ASSERT_EQ(current(), kTrip);
    // The total was 1 when the screen was left; it is read again on return, while the day shown
    // stays the same.
    EXPECT_EQ(dayLine(), "DAY 1 / 2");
    // A change of this screen keeps what the overlay stored.
    trip()->addItemTo(p[0], 0, "trip.morning");
    // Day 2 was stored by the overlay. Writing the trip back from what the screen read earlier
    // would lose it.
    EXPECT_EQ(storedDay(id, 2).noonId, picked + ",");
    EXPECT_EQ(storedDay(id, 1).morningId, p[0] + ",");
}

TEST_F(TripScreenTest, TripsSurviveARestart) {
    boot(Boot().in("en"));
    const auto p = places(1);
    const std::int64_t id = makeTrip("Kept", 2, {{"trip.supper", p[0] + ",", "0,"}});
    openTrip(id);
    tapShown("trip.nextDay");
    tapShown("trip.nextDay");
    // Accepts day 3, offered by the second arrow, so the file also carries a day added on the
    // screen itself.
    answer(2);
    test_support::TempDir saved;
    // Copied out before the second boot, after which sys() answers for the new guide. The
    // temporary folder has to outlive that boot, which reads the file from it.
    std::filesystem::copy_file(sys().folders().documents / "myTrip.db", saved.path() / "myTrip.db");
    boot(Boot().in("en").carrying({saved.path() / "myTrip.db"}));
    const auto trips = db().getAllMyTrip();
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0].name, "Kept");
    const auto days = db().getTripDayListTable(trips[0].id);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].supperId, p[0] + ",");
    openTrip(trips[0].id);
    // Four headers, morning to supper, come before the item.
    EXPECT_EQ(rowOf(p[0]), 5u);
}

}  // namespace
}  // namespace trip_test

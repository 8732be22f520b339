// The trip list: the empty state, a trip named through the text entry and opened,
// rows that stay bound to their own trips after deletions, the edit mode, and a
// creation that storage refuses opening nothing.
#include "tests/unit/app/screens/trips/TripFixture.h"

namespace trip_test {
namespace {

// Plays the trip list by taps and typed names, then compares what the screen shows with what the
// user database holds. Trips come either from the list's own "+" and its text entry or, where
// creation is not the point, straight from the database before the list is opened. The alert is
// answered by button number: 1 keeps, 2 deletes. Rows and buttons are looked up again after a
// change, because the list may have been rebuilt.
class TripListTest : public TripTest {};

TEST_F(TripListTest, AFirstTripIsNamedOpenedAndListedOnTheWayBack) {
    boot(Boot().in("en"));
    openList();
    EXPECT_NE(shown("tripList.empty"), nullptr);
    EXPECT_EQ(shown("tripList.edit"), nullptr) << "no edit toggle without a trip";
    EXPECT_EQ(tripList()->listView(), nullptr);

    tapShown("tripList.add");
    auto* box = dynamic_cast<valdoria::OverlayEditBox*>(scenes().overlay());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->field(), nullptr);
    EXPECT_EQ(box->field()->text(), "");
    EXPECT_EQ(box->field()->placeholder(), text("trip.addTripHint"));
    EXPECT_EQ(sys().native().focusedField(), box->field()) << "the keyboard opens at once";
    // An accent, an apostrophe and double quotes in one name: text pasted unescaped into an SQL
    // statement would break on it, and the comparison below expects the name back unchanged.
    driver->type("L'été \"au\" lac");
    tapShown("editBox.action");

    const auto trips = db().getAllMyTrip();
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0].name, "L'été \"au\" lac");
    // Creating a trip also stores its first day, so the trip screen has a day to show at once.
    EXPECT_EQ(db().getTripDayListTable(trips[0].id).size(), 1u);
    EXPECT_EQ(scenes().overlayName(), "");
    EXPECT_EQ(sys().native().focusedField(), nullptr);
    ASSERT_EQ(current(), kTrip);
    EXPECT_EQ(trip()->itemID, trips[0].id);
    // Exactly one event: opening the new trip adds no second "Trip" entry to the creation.
    ASSERT_EQ(analytics("Trip").size(), 1u);
    EXPECT_EQ(analytics("Trip")[0]["params"]["action"], "create");

    back();
    ASSERT_EQ(current(), kList);
    // The list view was null while there was no trip; coming back has to build it, not just
    // refresh it.
    ASSERT_NE(tripList()->listView(), nullptr);
    EXPECT_EQ(tripList()->listView()->getNumRows(), 1u);
    EXPECT_EQ(shown("tripList.empty"), nullptr);
}

TEST_F(TripListTest, AnEmptyNameOrACancelCreatesNothing) {
    boot(Boot().in("en"));
    openList();
    tapShown("tripList.add");
    // Confirmed with nothing typed: the overlay closes as it does after a real name, but no trip
    // is stored.
    tapShown("editBox.action");
    EXPECT_EQ(scenes().overlayName(), "");
    tapShown("tripList.add");
    driver->type("Kept out");
    tapShown("editBox.cancel");
    EXPECT_EQ(scenes().overlayName(), "");
    tapShown("tripList.add");
    back();
    EXPECT_EQ(scenes().overlayName(), "");
    EXPECT_EQ(current(), kList) << "the back key closed the overlay only";
    EXPECT_TRUE(db().getAllMyTrip().empty());
    EXPECT_TRUE(analytics("Trip").empty());
}

TEST_F(TripListTest, RowsKeepTheirOwnTripsAfterADeletion) {
    boot(Boot().in("en"));
    // Two trips share the name "Two", so a deletion that went by name could take the wrong one or
    // both. The ids read next tell them apart.
    for (const char* name : {"One", "Two", "Three", "Two"}) db().addTrip(name);
    const auto stored = db().getAllMyTrip();
    openList();
    EXPECT_EQ(tripList()->listView()->getNumRows(), 4u);
    tapShown("tripList.edit");
    ASSERT_TRUE(shownButton("tripList.edit")->isSelected());
    // The second row's remove button: "app.no" keeps it, "app.yes" deletes that trip.
    auto removeButtonOf = [&](size_t index) {
        // Looks the row up on each call, so a pointer from before the alert or the deletion is not
        // used again; it gives null when that row is not available.
        platform::Group* row = tripList()->listView()->row(index);
        return row ? find(*row, "tripList.remove") : nullptr;
    };
    ASSERT_NE(removeButtonOf(2), nullptr);
    driver->tap(*removeButtonOf(2));
    settle();
    answer(1);
    EXPECT_EQ(db().getAllMyTrip().size(), 4u);
    driver->tap(*removeButtonOf(2));
    settle();
    answer(2);
    auto left = db().getAllMyTrip();
    ASSERT_EQ(left.size(), 3u);
    // Stored were One, Two, Three, Two; with the second gone, index 1 holds Three, which was
    // stored[2].
    EXPECT_EQ(left[1].id, stored[2].id);
    EXPECT_TRUE(db().getTripDayListTable(stored[1].id).empty()) << "its days went with it";

    // Out of edit mode, the row that was third opens its own trip.
    tapShown("tripList.edit");
    platform::Group* row = tripList()->listView()->row(2);
    ASSERT_NE(row, nullptr);
    const auto bounds = row->contentBounds();
    // A touch near the row's left edge at half its height, meant for the row itself and not for a
    // button in it.
    driver->tapAt(bounds.xMin + 40, (bounds.yMin + bounds.yMax) / 2);
    settle();
    ASSERT_EQ(current(), kTrip);
    EXPECT_EQ(trip()->itemID, stored[2].id);
    EXPECT_EQ(trip()->item->name, "Three");
}

TEST_F(TripListTest, DeletingTheOnlyTripShowsTheEmptyState) {
    boot(Boot().in("fr"));
    db().addTrip("Seul");
    openList();
    tapShown("tripList.edit");
    platform::Group* row = tripList()->listView()->row(1);
    ASSERT_NE(row, nullptr);
    driver->tap(*find(*row, "tripList.remove"));
    settle();
    answer(2);
    EXPECT_TRUE(db().getAllMyTrip().empty());
    EXPECT_NE(shown("tripList.empty"), nullptr);
    EXPECT_EQ(shown("tripList.edit"), nullptr);
    // The edit state is an optional: deleting the last trip clears it altogether, in line with the
    // toggle that is no longer drawn.
    EXPECT_FALSE(tripList()->inEditMode.has_value());
}

TEST_F(TripListTest, ACreationThatStorageRefusesOpensNoTrip) {
    boot(Boot().in("en"));
    db().addTrip("Earlier");
    openList();
    // The file refuses every new trip from now on.
    {
        // A second connection to the guide's own file. The trigger is stored in the database, so
        // it also stops inserts made through the guide's connection; the block closes this one
        // before the guide writes.
        auto file = platform::Database::openReadWrite(sys().folders().documents / "myTrip.db", false);
        ASSERT_TRUE(file.has_value());
        ASSERT_TRUE(file->exec("CREATE TRIGGER refuse BEFORE INSERT ON trip BEGIN SELECT RAISE(ABORT, 'full'); END"));
    }
    createThroughList("Lost");
    EXPECT_EQ(current(), kList) << "not the last trip of the list";
    // The one trip left is "Earlier". A screen that opened the newest stored trip without checking
    // the insert would have opened that one.
    EXPECT_EQ(db().getAllMyTrip().size(), 1u);
}

TEST_F(TripListTest, ANameChangedOnTheTripScreenShowsOnTheWayBack) {
    boot(Boot().in("en"));
    db().addTrip("Before");
    openList();
    // Edit mode on and off again: the row must still open its trip afterwards, as it would had the
    // mode never been used.
    tapShown("tripList.edit");
    tapShown("tripList.edit");
    platform::Group* row = tripList()->listView()->row(1);
    const auto bounds = row->contentBounds();
    driver->tapAt(bounds.xMin + 40, (bounds.yMin + bounds.yMax) / 2);
    settle();
    ASSERT_EQ(current(), kTrip);
    tapShown("trip.edit");
    tapShown("trip.rename");
    auto* box = dynamic_cast<valdoria::OverlayEditBox*>(scenes().overlay());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->field()->text(), "Before");
    EXPECT_EQ(box->field()->placeholder(), "");
    // The field starts with the current name, so the content is replaced as a whole instead of
    // typed after it.
    box->field()->setText("");
    tapShown("editBox.action");
    EXPECT_EQ(db().getAllMyTrip()[0].name, "Before") << "an empty name keeps the old one";
    tapShown("trip.rename");
    dynamic_cast<valdoria::OverlayEditBox*>(scenes().overlay())->field()->setText("After all");
    tapShown("editBox.action");
    EXPECT_EQ(db().getAllMyTrip()[0].name, "After all");
    // The open screen holds its own copy of the trip's name, which has to follow the stored one.
    EXPECT_EQ(trip()->item->name, "After all");
    back();
    ASSERT_EQ(current(), kList);
    // The list was built while the trip was called "Before", so it has to pick up the new name on
    // return.
    EXPECT_TRUE(driver->shows("After all"));
}

TEST_F(TripListTest, AFlowCreatesGrowsListsAndDeletesATrip) {
    boot(Boot().in("en"));
    ASSERT_TRUE(runFlow("trips-en.flow"));
    EXPECT_TRUE(db().getAllMyTrip().empty());
    // The flow ends with no trip left, yet the count stays at two: deleting is not logged.
    EXPECT_EQ(analytics("Trip").size(), 2u) << "create, addDay";
}

}  // namespace
}  // namespace trip_test

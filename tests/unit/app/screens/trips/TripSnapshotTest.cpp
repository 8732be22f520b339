// The trip screens as a person sees them, held against reviewed references: the
// empty trip list, a list of trips in edit mode, a trip day with places and an event,
// the same day with its card, and the three overlays, upright on a phone and turned
// on a tablet.
#include "tests/unit/app/screens/trips/TripFixture.h"


namespace trip_test {
namespace {

class TripSnapshotTest : public TripTest, public ::testing::WithParamInterface<Boot> {
protected:
    void shot(const std::string& name) {
        settle();
        takeSnapshot(name + ".png");
        expectLikeReference(name + ".png", "trips", runName(GetParam()) + "-" + name);
    }
};

TEST_P(TripSnapshotTest, TheTripScreensAndTheirOverlays) {
    boot(GetParam());
    const auto p = places(3);
    const auto e = events(1);
    ASSERT_EQ(p.size(), 3u);
    ASSERT_EQ(e.size(), 1u);
    openList();
    // The hint has slid in.
    driver->advance(2000);
    shot("list-empty");
    tapShown("tripList.add");
    driver->type("Week-end");
    shot("edit-box");
    tapShown("editBox.cancel");

    const std::int64_t id = *db().addTrip("Trois jours à l'Anse");
    db().addTrip("Un nom de voyage bien trop long pour tenir sur une seule ligne");
    db().addDayToTrip(id, 2);
    TripDayRow first = storedDay(id, 1);
    first.morningId = p[0] + "," + e[0] + ",";
    first.morningType = "0,1,";
    first.noonId = p[1] + ",";
    first.noonType = "0,";
    first.sleepId = p[2] + ",";
    first.sleepType = "0,";
    db().updateTripDay(first);
    back();
    openList();
    tapShown("tripList.edit");
    shot("list-edit");

    openTrip(id);
    shot("trip-day");
    tapRowOf(2);
    driver->advance(1200);
    shot("trip-card");
    if (trip()->displayPage == 2) back();
    trip()->listView()->scrollToIndex(1);
    driver->idle();
    tapShown("trip.plus.trip.morning");
    shot("theme-chooser");
    back();
    tapShown("trip.edit");
    tapInRow(2, "trip.moveItem");
    shot("add-to-trip");
}

INSTANTIATE_TEST_SUITE_P(Devices, TripSnapshotTest,
                         ::testing::Values(Boot().in("fr").withScheme("dark"),
                                           Boot().in("en").withScheme("white").on("tablet", true)),
                         [](const auto& info) {
                             const Boot& b = info.param;
                             return b.language + "_" + b.device + (b.landscape ? "_landscape" : "_portrait");
                         });

}  // namespace
}  // namespace trip_test

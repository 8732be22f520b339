// The changes the trip screens make to myTrip.db: one entry removed or moved among
// equal ones, additions that only append, writes that start from what is stored (so
// a change made meanwhile elsewhere is kept), day numbers never given twice, and the
// slot texts that refuse an id holding a comma.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "app/database/tripPlan.h"
#include "platform/core/Console.h"

namespace contentfixture {
namespace {

using valdoria::ItemRef;
using valdoria::PoiRow;
using valdoria::SlotEntry;
using valdoria::TripDayRow;
using valdoria::TripPlan;

class TripPlanTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        userDB->init();
        tripId = *userDB->addTrip("Plan");
    }
    TripDayRow day(std::int64_t position, std::int64_t trip = 0) {
        auto days = userDB->getTripDayListTable(trip ? trip : tripId);
        EXPECT_GE(static_cast<std::int64_t>(days.size()), position);
        return days.at(static_cast<std::size_t>(position - 1));
    }
    // Stores a slot's two texts as they stand in the file.
    void storeSlot(std::int64_t position, std::string ids, std::string types) {
        TripDayRow d = day(position);
        d.morningId = std::move(ids);
        d.morningType = std::move(types);
        userDB->updateTripDay(d);
    }
    std::int64_t tripId = 0;
};

TEST(TripSlotForm, RemovingOneEntryKeepsTheOthersWithTheirTypes) {
    struct Case {
        const char* ids;
        const char* types;
        std::size_t position;
        ItemRef item;
        bool removed;
        const char* idsAfter;
        const char* typesAfter;
    };
    const Case cases[] = {
        // The touched one of two equal entries goes, the other stays.
        {"12,57,12,", "0,1,0,", 2, {"12", 0}, true, "12,57,", "0,1,"},
        {"12,57,12,", "0,1,0,", 0, {"12", 0}, true, "57,12,", "1,0,"},
        // The same id as an event is another entry.
        {"12,12,", "1,0,", 1, {"12", 0}, true, "12,", "1,"},
        // A stale position finds the first equal entry.
        {"57,12,", "1,0,", 0, {"12", 0}, true, "57,", "1,"},
        {"57,", "1,", 0, {"12", 0}, false, "57,", "1,"},
        // Lists that disagree keep only the entries that have both an id and a type.
        {"12,57,99,", "0,1,", 0, {"12", 0}, true, "57,", "1,"},
        {"12,", "0,", 0, {"12", 0}, true, "", ""},
    };
    for (const Case& c : cases) {
        std::string ids = c.ids, types = c.types;
        EXPECT_EQ(valdoria::removeSlotEntry(ids, types, c.position, c.item), c.removed) << c.ids << " " << c.position;
        EXPECT_EQ(ids, c.idsAfter) << c.ids << " " << c.position;
        EXPECT_EQ(types, c.typesAfter) << c.ids << " " << c.position;
    }
}

TEST(TripSlotForm, EntryPositionsFollowTheRowsOfEachKind) {
    // Slot: event 57, place 12, place 99 (gone from the content), place 12 again.
    const std::vector<ItemRef> entries = {{"57", 1}, {"12", 0}, {"99", 0}, {"12", 0}};
    PoiRow place, event;
    place.id = "12";
    event.id = "57";
    event.isEvent = true;
    EXPECT_EQ(valdoria::entryPositions(entries, {place, place, event}), (std::vector<std::size_t>{1, 3, 0}));
}

TEST_F(TripPlanTest, AnIdHoldingACommaIsRefusedWithAConsoleLine) {
    std::vector<std::string> lines;
    auto previous = platform::setConsoleSink([&](const std::string& line) { lines.push_back(line); });
    TripPlan plan(*userDB, tripId);
    EXPECT_FALSE(plan.addItem(1, "trip.morning", {"12,0", 0}));
    EXPECT_FALSE(plan.addItem(1, "trip.morning", {"", 0}));
    platform::setConsoleSink(previous);
    EXPECT_EQ(day(1).morningId, "");
    EXPECT_EQ(day(1).morningType, "");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("12,0"), std::string::npos);
}

TEST_F(TripPlanTest, AddingAppendsAndKeepsWhatWasStoredMeanwhile) {
    TripPlan plan(*userDB, tripId);
    ASSERT_TRUE(plan.addItem(1, "trip.morning", {"12", 0}));
    // Another screen adds to the same day between two changes of this one.
    TripDayRow elsewhere = day(1);
    elsewhere.sleepId = "40,";
    elsewhere.sleepType = "0,";
    userDB->updateTripDay(elsewhere);
    ASSERT_TRUE(plan.addItem(1, "trip.morning", {"12", 0}));
    ASSERT_TRUE(plan.addItem(1, "trip.morning", {"57", 1}));
    const TripDayRow d = day(1);
    EXPECT_EQ(d.morningId, "12,12,57,");
    EXPECT_EQ(d.morningType, "0,0,1,");
    EXPECT_EQ(d.sleepId, "40,");
    // No such day, no such slot: nothing is written.
    EXPECT_FALSE(plan.addItem(2, "trip.morning", {"12", 0}));
    EXPECT_FALSE(plan.addItem(1, "trip.brunch", {"12", 0}));
    EXPECT_EQ(day(1).morningId, "12,12,57,");
}

TEST_F(TripPlanTest, MovingOneOfTwoEqualEntriesKeepsTheOther) {
    ASSERT_TRUE(userDB->addDayToTrip(tripId, 2));
    storeSlot(1, "12,57,12,", "0,1,0,");
    TripPlan plan(*userDB, tripId);
    // To another day: the target gets it at the end of its slot.
    ASSERT_TRUE(plan.moveEntry({1, "trip.morning", 2, {"12", 0}}, tripId, 2, "trip.noon"));
    EXPECT_EQ(day(1).morningId, "12,57,");
    EXPECT_EQ(day(2).noonId, "12,");
    EXPECT_EQ(day(2).noonType, "0,");
    // Within the day, into its own slot: at the end of it.
    ASSERT_TRUE(plan.moveEntry({1, "trip.morning", 0, {"12", 0}}, tripId, 1, "trip.morning"));
    EXPECT_EQ(day(1).morningId, "57,12,");
    EXPECT_EQ(day(1).morningType, "1,0,");
    // To another trip's day 1.
    const std::int64_t other = *userDB->addTrip("Other");
    ASSERT_TRUE(plan.moveEntry({1, "trip.morning", 0, {"57", 1}}, other, 1, "trip.night"));
    EXPECT_EQ(day(1).morningId, "12,");
    EXPECT_EQ(day(1, other).nightId, "57,");
    EXPECT_EQ(day(1, other).nightType, "1,");
}

TEST_F(TripPlanTest, AMoveWithoutItsTargetOrItsEntryChangesNothing) {
    storeSlot(1, "12,", "0,");
    TripPlan plan(*userDB, tripId);
    EXPECT_FALSE(plan.moveEntry({1, "trip.morning", 0, {"12", 0}}, tripId, 3, "trip.noon"));
    EXPECT_FALSE(plan.moveEntry({1, "trip.morning", 0, {"12", 0}}, tripId + 40, 1, "trip.noon"));
    EXPECT_FALSE(plan.moveEntry({1, "trip.morning", 0, {"99", 0}}, tripId, 1, "trip.noon"));
    EXPECT_FALSE(plan.moveEntry({1, "trip.morning", 0, {"12", 0}}, tripId, 1, "trip.brunch"));
    EXPECT_EQ(day(1).morningId, "12,");
    EXPECT_EQ(day(1).noonId, "");
}

TEST_F(TripPlanTest, ADayNumberIsNeverGivenTwice) {
    TripPlan plan(*userDB, tripId);
    EXPECT_EQ(plan.addDay(), 2);
    // A day stored meanwhile by another screen is counted.
    ASSERT_TRUE(userDB->addDayToTrip(tripId, 3));
    EXPECT_EQ(plan.addDay(), 4);
    std::vector<std::int64_t> numbers;
    for (const auto& d : plan.days()) numbers.push_back(d.dayNum);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3, 4}));
    // Removing a middle day renumbers the later ones; the last day stays.
    storeSlot(3, "12,", "0,");
    ASSERT_TRUE(plan.removeDay(2));
    numbers.clear();
    for (const auto& d : plan.days()) numbers.push_back(d.dayNum);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(day(2).morningId, "12,");
    ASSERT_TRUE(plan.removeDay(3));
    ASSERT_TRUE(plan.removeDay(1));
    EXPECT_FALSE(plan.removeDay(1));
    EXPECT_EQ(plan.days().size(), 1u);
}

TEST_F(TripPlanTest, RenameKeepsTheNameAsTypedAndIgnoresTheEmptyText) {
    TripPlan plan(*userDB, tripId);
    EXPECT_FALSE(plan.rename(""));
    EXPECT_EQ(plan.trip()->name, "Plan");
    ASSERT_TRUE(plan.rename("  L'été \"au\" lac "));
    EXPECT_EQ(plan.trip()->name, "  L'été \"au\" lac ");
}

TEST_F(TripPlanTest, ATripThatCannotBeStoredGivesNoId) {
    std::filesystem::remove(doc("myTrip.db"));
    EXPECT_FALSE(userDB->addTrip("Lost").has_value());
    EXPECT_FALSE(TripPlan(*userDB, tripId).addDay().has_value());
}

}  // namespace
}  // namespace contentfixture

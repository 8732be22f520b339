// The user databases: the tables init makes, the three lists of marks, trips and
// their days, the slot storage form, the whole-entry trip test, and writes that
// leave nothing behind when a statement of theirs fails.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "ContentProbe.h"
#include "platform/storage/Sqlite.h"

namespace contentfixture {
namespace {

using valdoria::TripDayRow;
using valdoria::UserChoiceState;

// Each case on this fixture starts with init already run, writes through userDB, and reads back
// through userDB or by opening a database file directly. Trips and days are addressed by ids read
// back from the lists, so most trip cases add, then list, then act. To force failures, some cases
// put triggers on the tables or remove the files after init, then check what is left. The slot
// text case needs no database and runs outside the fixture.
class UserDBTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        userDB->init();
    }
    // Keeps the order of the list it is given, so comparing the result checks the order of the
    // trips as well as their names.
    std::vector<std::string> names(const std::vector<valdoria::TripRow>& trips) {
        std::vector<std::string> out;
        for (const auto& t : trips) out.push_back(t.name);
        return out;
    }
};

TEST_F(UserDBTest, InitMakesEveryTableWithItsColumnsAndKeepsExistingRows) {
    struct Expect {
        const char* file;
        const char* table;
        std::vector<std::string> columns;
    };
    // Tables of the same kind share one column list. The lists are compared as vectors, so a
    // column in another position fails as surely as a missing one.
    const std::vector<std::string> marks = {"id", "itemId", "type"}, budget = {"id", "name", "value"};
    const Expect expected[] = {
        {"user.db", "favorite", marks},
        {"user.db", "toSee", marks},
        {"user.db", "visited", marks},
        {"user.db", "userPref", {"id", "itemId", "thematic", "subThematic", "custom"}},
        {"myTrip.db", "trip", {"id", "name", "description"}},
        {"myTrip.db", "day", {"id", "tripID", "dayNum", "morningId", "morningType", "noonId", "noonType", "afternoonId",
                              "afternoonType", "supperId", "supperType", "nightId", "nightType", "sleepId", "sleepType"}},
        {"budget.db", "budget", budget}, {"budget.db", "visit", budget}, {"budget.db", "resto", budget},
        {"budget.db", "sleep", budget},  {"budget.db", "gift", budget},  {"budget.db", "other", budget},
    };
    for (const auto& e : expected) {
        auto db = platform::Database::openReadOnly(doc(e.file));
        // Stops the test here on failure, because the next line dereferences db.
        ASSERT_TRUE(db.has_value()) << e.file;
        EXPECT_EQ(db->columnNames(e.table), e.columns) << e.table;
    }
    // One row goes into each of two files before init runs again. A count of 1 afterwards shows
    // that the second run neither emptied the tables nor added rows of its own.
    userDB->updateFavorite("100001", true, 0);
    userDB->addTrip("Été");
    userDB->init();
    EXPECT_EQ(userDB->queryRawUserchoiceItems("favorite").size(), 1u);
    EXPECT_EQ(userDB->getAllMyTrip().size(), 1u);
}

TEST_F(UserDBTest, TheUserDatabasesAreTheOwnersAloneNewOrLeftReadableByAnEarlierVersion) {
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    for (const char* name : {"user.db", "myTrip.db", "budget.db"}) {
        EXPECT_EQ(std::filesystem::status(doc(name)).permissions() & std::filesystem::perms::all, ownerOnly) << name;
        // Adding read for group and others turns 0600 into 0644. The next init has to bring an
        // existing file back to 0600, not just create new ones that way.
        std::filesystem::permissions(doc(name), std::filesystem::perms::others_read | std::filesystem::perms::group_read,
                                     std::filesystem::perm_options::add);
    }
    userDB->init();
    for (const char* name : {"user.db", "myTrip.db", "budget.db"}) {
        EXPECT_EQ(std::filesystem::status(doc(name)).permissions() & std::filesystem::perms::all, ownerOnly) << name;
    }
}

TEST(TripSlotTexts, ReadAsTheStorageFormSaysAndWrittenBack) {
    using valdoria::ItemRef;
    struct Case {
        const char* ids;
        const char* types;
        std::vector<ItemRef> items;
    };
    // Empty pieces are dropped from each text before pairing: ",0,1" becomes 0 and 1, so 12 gets
    // type 0 although the first type piece is empty. A piece that is no number still holds its
    // place: with "x,1," the id 12 is lost with x, and 345 keeps type 1.
    const std::vector<Case> cases = {
        {"12,345,", "0,1,", {{"12", 0}, {"345", 1}}},
        {"", "", {}},
        {"12,,345", ",0,1", {{"12", 0}, {"345", 1}}},  // empty pieces skipped
        {"12,345,", "0,", {{"12", 0}}},                // an id without its type
        {"12,345,", "x,1,", {{"345", 1}}},             // a type that is no number
        {"o'brien,", "7,", {{"o'brien", 7}}},
    };
    for (const auto& c : cases) EXPECT_EQ(valdoria::slotItems(c.ids, c.types), c.items) << c.ids << " / " << c.types;

    std::string ids, types;
    EXPECT_TRUE(valdoria::appendSlotItem(ids, types, {"12", 0}));
    EXPECT_TRUE(valdoria::appendSlotItem(ids, types, {"345", 1}));
    // An id with a comma would read back as two ids against one type. An empty id would be skipped
    // on reading while its type stayed, shifting the types of later items. Both are refused, and
    // the checks below show that a refusal leaves the two texts as they were.
    EXPECT_FALSE(valdoria::appendSlotItem(ids, types, {"1,2", 0}));
    EXPECT_FALSE(valdoria::appendSlotItem(ids, types, {"", 0}));
    EXPECT_EQ(ids, "12,345,");
    EXPECT_EQ(types, "0,1,");
}

TEST_F(UserDBTest, MarksAreAddedEachTimeAndRemovedWhateverTheirType) {
    userDB->updateFavorite("O'Hara", true, 0);
    userDB->updateFavorite("O'Hara", true, 0);
    userDB->updateFavorite("O'Hara", true, 1);
    userDB->updateFavorite("other", true, 0);
    auto rows = userDB->queryRawUserchoiceItems("favorite");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].itemId, "O'Hara");
    EXPECT_LT(rows[0].id, rows[1].id);
    EXPECT_EQ(rows[2].type, 1);
    // Passes type 0, yet the row stored with type 1 goes too, leaving one row of four.
    userDB->updateFavorite("O'Hara", false, 0);
    rows = userDB->queryRawUserchoiceItems("favorite");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].itemId, "other");

    userDB->updateVisited("v1", true, 0);
    // The three flags stand for favorite, toSee and visited, in that order; an item in none of the
    // lists compares equal to a default state.
    EXPECT_EQ(userDB->getUserChoiceState("v1"), (UserChoiceState{false, false, true}));
    userDB->updateToSee("v1", true, 1);
    EXPECT_EQ(userDB->getUserChoiceState("v1"), (UserChoiceState{false, true, true}));
    EXPECT_EQ(userDB->getUserChoiceState("nobody"), (UserChoiceState{}));
    EXPECT_TRUE(userDB->queryRawUserchoiceItems("favourites").empty());
    // The favorite table still holds a row here, so an empty result shows that a name merely
    // beginning with a known table is treated as unknown.
    EXPECT_TRUE(userDB->queryRawUserchoiceItems("favorite; DROP TABLE toSee").empty());
}

TEST_F(UserDBTest, MarkedItemsComeAsContentRowsPlacesFirst) {
    EXPECT_TRUE(userDB->queryUserchoiceItems("toSee").empty());
    const auto places = probe(doc("data.db"), "poi");
    const auto events = probe(doc("events.db"), "events");
    // The event is marked before the place, so rows in order of marking would fail the checks
    // below. The id "gone" matches no content row and is left out, which makes two rows from three
    // marks.
    userDB->updateToSee(events[0].id, true, 1);
    userDB->updateToSee(places[3].id, true, 0);
    userDB->updateToSee("gone", true, 0);
    auto rows = userDB->queryUserchoiceItems("toSee");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, places[3].id);
    EXPECT_EQ(rows[1].id, events[0].id);
    EXPECT_TRUE(rows[1].isEvent);
}

TEST_F(UserDBTest, TripsOfTheSameNameAreSeparateEachWithItsFirstDay) {
    EXPECT_TRUE(userDB->getAllMyTrip().empty());
    userDB->addTrip("L'été à l'Anse");
    userDB->addTrip("Week-end");
    userDB->addTrip("L'été à l'Anse");
    auto trips = userDB->getAllMyTrip();
    EXPECT_EQ(names(trips), (std::vector<std::string>{"L'été à l'Anse", "Week-end", "L'été à l'Anse"}));
    for (const auto& t : trips) {
        EXPECT_EQ(t.description, "");
        auto days = userDB->getTripDayListTable(t.id);
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].tripID, t.id);
        EXPECT_EQ(days[0].dayNum, 1);
        EXPECT_EQ(days[0].morningId, "");
    }
    // Only the name is taken from the row passed in; the description stays empty.
    userDB->updateTrip({trips[1].id, "Long week-end", "ignored"});
    EXPECT_EQ(userDB->getTrip(trips[1].id)->name, "Long week-end");
    EXPECT_EQ(userDB->getTrip(trips[1].id)->description, "");
    EXPECT_FALSE(userDB->getTrip(999).has_value());

    // Trips 0 and 2 share a name, so the survival of trip 2 and its day shows that deletion goes
    // by id.
    userDB->deleteTrip(trips[0].id);
    EXPECT_EQ(names(userDB->getAllMyTrip()), (std::vector<std::string>{"Long week-end", "L'été à l'Anse"}));
    EXPECT_TRUE(userDB->getTripDayListTable(trips[0].id).empty());
    EXPECT_EQ(userDB->getTripDayListTable(trips[2].id).size(), 1u);
}

TEST_F(UserDBTest, RemovingADayRenumbersTheOthersInRowOrder) {
    userDB->addTrip("Trois jours");
    const auto id = userDB->getAllMyTrip()[0].id;
    EXPECT_TRUE(userDB->addDayToTrip(id, 2));
    EXPECT_TRUE(userDB->addDayToTrip(id, 3));
    // The sleep slot is filled to mark this row. After day 2 is removed, the same row id and slot
    // text must turn up under day number 2.
    TripDayRow third = *userDB->getDayTrip(id, 3);
    third.sleepId = "100005,";
    third.sleepType = "0,";
    userDB->updateTripDay(third);

    EXPECT_TRUE(userDB->removeDayFromTrip(id, 2));
    auto days = userDB->getTripDayListTable(id);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].dayNum, 1);
    EXPECT_EQ(days[1].dayNum, 2);
    EXPECT_EQ(days[1].id, third.id);
    EXPECT_EQ(days[1].sleepId, "100005,");
    EXPECT_EQ(userDB->getDayTrip(id, 2)->sleepType, "0,");
    EXPECT_FALSE(userDB->getDayTrip(id, 3).has_value());

    // The result is still true, so true does not mean that a day was removed.
    EXPECT_TRUE(userDB->removeDayFromTrip(id, 9));  // no such day: nothing moves
    days = userDB->getTripDayListTable(id);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].dayNum, 2);
}

TEST_F(UserDBTest, SlotsKeepTheirTextsAsWrittenAndOnlyThem) {
    userDB->addTrip("Slots");
    TripDayRow day = userDB->getTripDayListTable(userDB->getAllMyTrip()[0].id)[0];
    int n = 0;
    for (const auto& slot : valdoria::tripSlots()) {
        // Each slot gets its own middle id, from 300 upward, so a text saved to the wrong column
        // would show. Noon is the second slot and therefore holds 301.
        day.*slot.ids = "12," + std::to_string(300 + n) + ",O'Neil,";
        day.*slot.types = "0,1,0,";
        ++n;
    }
    TripDayRow written = day;
    written.tripID = 77;  // neither is written
    written.dayNum = 5;
    userDB->updateTripDay(written);
    // Read back under the original trip and day number; the row would not be found there if 77 or
    // 5 had been stored.
    TripDayRow read = *userDB->getDayTrip(day.tripID, 1);
    EXPECT_EQ(read.tripID, day.tripID);
    EXPECT_EQ(read.dayNum, 1);
    for (const auto& slot : valdoria::tripSlots()) {
        EXPECT_EQ(read.*slot.ids, day.*slot.ids) << slot.key;
        EXPECT_EQ(read.*slot.types, "0,1,0,") << slot.key;
    }
    EXPECT_EQ(read.noonId, "12,301,O'Neil,");
    ASSERT_NE(valdoria::tripSlot("trip.supper"), nullptr);
    EXPECT_EQ(valdoria::tripSlot("trip.supper")->idColumn, "supperId");
    EXPECT_EQ(valdoria::tripSlot("trip.brunch"), nullptr);
}

TEST_F(UserDBTest, AnItemIsInATripOnlyAsAWholeEntryOfASlot) {
    EXPECT_FALSE(userDB->isPoiInATrip("12"));
    userDB->addTrip("Entrées");
    TripDayRow day = userDB->getTripDayListTable(userDB->getAllMyTrip()[0].id)[0];
    day.afternoonId = "312,45,O'Neil,1_2,";
    day.afternoonType = "0,0,1,0,";
    userDB->updateTripDay(day);
    struct Case {
        const char* id;
        bool inTrip;
    };
    // The false cases are near misses: "12" ends 312, "31" begins it, and "312,45" appears in the
    // text but spans two entries. "102" would match 1_2 if the underscore acted as a LIKE
    // wildcard, and "%" or "_" alone would match almost anything.
    for (const Case c : {Case{"312", true}, Case{"45", true}, Case{"O'Neil", true}, Case{"1_2", true},
                         Case{"12", false}, Case{"31", false}, Case{"4", false}, Case{"102", false},
                         Case{"%", false}, Case{"_", false}, Case{"", false}, Case{"312,45", false}}) {
        EXPECT_EQ(userDB->isPoiInATrip(c.id), c.inTrip) << c.id;
    }
}

TEST_F(UserDBTest, AFailingWriteChangesNothing) {
    // A trip whose first day cannot be added is not added either.
    execOn("myTrip.db", "CREATE TRIGGER noDays BEFORE INSERT ON day BEGIN SELECT RAISE(ABORT, 'full'); END");
    // The trigger stops the insert of the first day, so the empty list below shows that the trip
    // row was undone with it.
    userDB->addTrip("Sans jour");
    EXPECT_TRUE(userDB->getAllMyTrip().empty());
    EXPECT_FALSE(userDB->addDayToTrip(1, 2));
    execOn("myTrip.db", "DROP TRIGGER noDays");

    // A day removed but whose followers cannot be renumbered stays.
    userDB->addTrip("Deux jours");
    const auto id = userDB->getAllMyTrip()[0].id;
    userDB->addDayToTrip(id, 2);
    userDB->addDayToTrip(id, 3);
    execOn("myTrip.db", "CREATE TRIGGER frozen BEFORE UPDATE ON day BEGIN SELECT RAISE(ABORT, 'frozen'); END");
    // Removing day 1 means that days 2 and 3 must be renumbered, and the trigger aborts that
    // update. The count of three shows that the delete was rolled back as well.
    EXPECT_FALSE(userDB->removeDayFromTrip(id, 1));
    EXPECT_EQ(userDB->getTripDayListTable(id).size(), 3u);

    // A trip whose days cannot be deleted keeps its row.
    execOn("myTrip.db", "CREATE TRIGGER kept BEFORE DELETE ON day BEGIN SELECT RAISE(ABORT, 'kept'); END");
    userDB->deleteTrip(id);
    EXPECT_TRUE(userDB->getTrip(id).has_value());
    // The calls to addTrip and deleteTrip are not checked through a result, so this looks for a
    // trace of the failures on the console.
    EXPECT_FALSE(console.empty());
}

TEST_F(UserDBTest, WithoutItsFileAnOperationFindsNothingAndCreatesNothing) {
    // The files go after SetUp has run init, so each call below meets a missing database.
    removeContent("user.db");
    removeContent("myTrip.db");
    EXPECT_TRUE(userDB->queryRawUserchoiceItems("favorite").empty());
    EXPECT_EQ(userDB->getUserChoiceState("1"), UserChoiceState{});
    userDB->updateFavorite("1", true, 0);
    EXPECT_TRUE(userDB->getAllMyTrip().empty());
    EXPECT_TRUE(userDB->getTripDayListTable(1).empty());
    EXPECT_FALSE(userDB->getTrip(1).has_value());
    EXPECT_FALSE(userDB->addDayToTrip(1, 1));
    EXPECT_FALSE(userDB->isPoiInATrip("1"));
    userDB->addTrip("x");
    // SQLite creates a missing file when opened in its default mode, so the writes above could
    // have left new files behind.
    EXPECT_FALSE(std::filesystem::exists(doc("user.db")));
    EXPECT_FALSE(std::filesystem::exists(doc("myTrip.db")));
}

TEST_F(UserDBTest, PreferencesKeepOneRow) {
    userDB->updateUserPref("h", "h15", "a");
    userDB->updateUserPref("r", "q26", "b");
    auto db = platform::Database::openReadOnly(doc("user.db"));
    auto st = db->prepare("SELECT itemId, thematic, subThematic, custom FROM userPref");
    ASSERT_TRUE(st && st->step());
    // The row has itemId 1 although neither call passes one. The second call's values replace the
    // first's, and the last step finds no further row.
    EXPECT_EQ(st->int64(0), 1);
    EXPECT_EQ(st->text(2), "q26");
    EXPECT_FALSE(st->step());
}

}  // namespace
}  // namespace contentfixture

#pragma once
// What the user marks and plans on the device, in SQLite files of the documents
// folder: user.db (favourites, places to see, visited places), myTrip.db (trips
// and their days of six time slots) and budget.db (made at start, never used).
// Every operation opens its file, runs its statements with every value bound and
// closes it again; writes run in one transaction, so a failing operation changes
// nothing. Only init creates a missing file, whole or not at all: the other
// operations find no file and return their empty result.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/database/contentRows.h"
#include "platform/core/Handle.h"
#include "platform/core/JobRunner.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SqliteDatabase.h"

namespace valdoria {

class Query;

// A row of "favorite", "toSee" or "visited"; it serves as an ItemRef.
struct UserChoiceRow {
    std::int64_t id = 0;
    std::string itemId;
    int type = 0;  // 0 a place, 1 an event
    ItemRef ref() const { return {itemId, type}; }
};

struct UserChoiceState {
    bool favorite = false, toSee = false, visited = false;
    bool operator==(const UserChoiceState&) const = default;
};

struct TripRow {
    std::int64_t id = 0;
    std::string name, description;
};

// A day of a trip. Each slot keeps its item ids and their types as two parallel texts,
// every entry followed by a comma ("12,345," and "0,1,"); an empty slot holds "" twice.
struct TripDayRow {
    std::int64_t id = 0, tripID = 0, dayNum = 0;
    std::string morningId, morningType, noonId, noonType, afternoonId, afternoonType, supperId, supperType, nightId,
        nightType, sleepId, sleepType;
};

// The six slots of a day in order: the key the trip screens use and the columns of each.
struct TripSlot {
    std::string_view key, idColumn, typeColumn;
    std::string TripDayRow::*ids;
    std::string TripDayRow::*types;
};
const std::array<TripSlot, 6>& tripSlots();
// The slot of that key ("trip.morning"...), or null.
const TripSlot* tripSlot(std::string_view key);

// The items of a slot from its two texts: split on commas, empty pieces skipped, the n-th
// type with the n-th id. The texts come from a file that may be damaged: an id without a
// type (or the reverse) and a type that is not a whole number give no item.
std::vector<ItemRef> slotItems(std::string_view ids, std::string_view types);
// Whether the two texts hold as many pieces each: a slot whose lists disagree is shown
// without its items, since no one can tell which type belongs to which id.
bool slotListsAgree(std::string_view ids, std::string_view types);
// Appends an item to a slot's two texts as the storage form has it ("12," and "0,"); an id
// that is empty or holds a comma cannot be stored (it would shift every later id against
// its type): it changes nothing, says so on the console and gives false.
bool appendSlotItem(std::string& ids, std::string& types, const ItemRef& item);
// Takes one entry out of a slot: the one at position (from 0, in slotItems order) when it is
// that item, else the first entry equal to it; the others stay, equal ones included. Both
// texts are written again from the entries that have an id and a type. False when the slot
// holds no such entry (the texts stay as they were).
bool removeSlotEntry(std::string& ids, std::string& types, std::size_t position, const ItemRef& item);

class UserDB {
public:
    UserDB(const platform::Folders& folders, const Query& query, platform::JobRunner& jobs);

    const std::string fileNameUserDB = "user.db";
    const std::string fileNameMyTrip = "myTrip.db";
    const std::string fileNameBudget = "budget.db";

    // Creates the tables of user.db, then budget.db, then myTrip.db where missing, now.
    void init();
    // The same on the file lane, so that start-up and its first frame never wait for the
    // disk. A write asked for before it has ended runs init first; the two may meet, and
    // a new file goes in only where none is, so neither replaces the other's.
    void initInBackground();
    // Whether the files that initInBackground makes may still be on their way.
    bool initPending() const { return initPending_; }

    std::vector<UserChoiceRow> queryRawUserchoiceItems(const std::string& list) const;
    // The places, then the events, marked in that list.
    std::vector<PoiRow> queryUserchoiceItems(const std::string& list) const;
    UserChoiceState getUserChoiceState(const std::string& itemId) const;
    // on true adds a mark (even a second one); false removes every mark of the id, of any type.
    void updateFavorite(const std::string& itemId, bool on, int type);
    void updateToSee(const std::string& itemId, bool on, int type);
    void updateVisited(const std::string& itemId, bool on, int type);
    // Keeps one row of "userPref" (itemId 1); nothing calls it.
    void updateUserPref(const std::string& thematic, const std::string& subThematic, const std::string& custom);

    // A new trip with day 1; its id, or nothing when it could not be stored.
    std::optional<std::int64_t> addTrip(const std::string& name);
    // The trip and all its days.
    void deleteTrip(std::int64_t tripId);
    // Writes the name only.
    void updateTrip(const TripRow& trip);
    std::optional<TripRow> getTrip(std::int64_t tripId) const;
    std::vector<TripRow> getAllMyTrip() const;
    bool addDayToTrip(std::int64_t tripId, std::int64_t dayNum);
    // Deletes the days of that number, then numbers the trip's other days 1, 2... in row order.
    bool removeDayFromTrip(std::int64_t tripId, std::int64_t dayNum);
    std::optional<TripDayRow> getDayTrip(std::int64_t tripId, std::int64_t dayNum) const;
    std::vector<TripDayRow> getTripDayListTable(std::int64_t tripId) const;
    // Writes the twelve slot texts of the day with that id; tripID and dayNum stay.
    void updateTripDay(const TripDayRow& day);
    // The same for several days, all or none.
    void updateTripDays(const std::vector<TripDayRow>& days);
    // True when a slot of any day holds the id as one whole entry of its id list.
    bool isPoiInATrip(const std::string& itemId) const;

private:
    std::filesystem::path fileOf(const std::string& name) const { return folders_.documents / name; }
    std::optional<platform::Database> openToWrite(const std::string& name);
    void updateChoice(const std::string& list, const std::string& itemId, bool on, int type);

    const platform::Folders& folders_;
    const Query& query_;
    platform::JobRunner& jobs_;
    bool initPending_ = false;
    platform::Handle initJob_;
};

}  // namespace valdoria

#pragma once
// The changes the trip screens make to one trip of myTrip.db. Every change reads the
// days it touches from the file first and writes them back at once, so a change made
// meanwhile by another screen (an overlay adding a day or an item while the trip screen
// lives beneath) is kept, and a new day never takes a number the trip already has.
//
// Days are addressed by their position in the trip's stored order (from 1), which is
// the day number the screens show; entries by their slot and their position in it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/database/userDB.h"

namespace valdoria {

// One entry of a slot as a screen shows it: the day, the slot key, the entry's
// position among the slot's entries (from 0) and the entry itself.
struct SlotEntry {
    std::int64_t day = 0;
    std::string slotKey;
    std::size_t position = 0;
    ItemRef item;
};

// For each row of a slot's content (places first, then events, each in slot order, the
// missing ones left out), the position of the entry it stands for.
std::vector<std::size_t> entryPositions(const std::vector<ItemRef>& entries, const std::vector<PoiRow>& rows);

class TripPlan {
public:
    TripPlan(UserDB& userDB, std::int64_t tripId) : userDB_(userDB), tripId_(tripId) {}

    std::int64_t tripId() const { return tripId_; }
    std::optional<TripRow> trip() const { return userDB_.getTrip(tripId_); }
    std::vector<TripDayRow> days() const { return userDB_.getTripDayListTable(tripId_); }

    // Appends the item at the end of that slot of that day.
    bool addItem(std::int64_t day, const std::string& slotKey, const ItemRef& item);
    // Takes that one entry out (see removeSlotEntry); equal entries stay.
    bool removeEntry(const SlotEntry& entry);
    // Moves that one entry to the end of a slot of a day of any trip (this one too).
    // Nothing changes when the target day or slot does not exist or the entry is gone.
    bool moveEntry(const SlotEntry& from, std::int64_t toTrip, std::int64_t toDay, const std::string& toSlot);
    // Adds an empty day after the last; its position, or nothing when storage refused it.
    std::optional<std::int64_t> addDay();
    // Removes the day at that position; the later days move up one.
    bool removeDay(std::int64_t day);
    // An empty name changes nothing.
    bool rename(const std::string& name);

private:
    static std::optional<TripDayRow> dayAt(const std::vector<TripDayRow>& days, std::int64_t day);

    UserDB& userDB_;
    std::int64_t tripId_;
};

}  // namespace valdoria

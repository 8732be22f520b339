/*
 * Edits one stored trip by reading its days, changing copies and writing those copies back. A
 * position or slot key from a screen is resolved to a stored day and to the slot's pair of id and
 * type members. Both members are handed over together, as they describe the same entries. A
 * refused step returns before the write, so the stored trip stays as it was.
 */
#include "app/database/tripPlan.h"

#include <algorithm>

namespace valdoria {

// With entries place 7, event 3, place 9 and rows place 7, place 9, event 3, the result is 0, 2,
// 1. A row without an entry gets entries.size(), which callers must check before indexing.
std::vector<std::size_t> entryPositions(const std::vector<ItemRef>& entries, const std::vector<PoiRow>& rows) {
    std::vector<std::size_t> positions;
    positions.reserve(rows.size());
    // The rows of each kind come in slot order, so one cursor per kind finds their entries.
    std::size_t cursor[2] = {0, 0};
    for (const PoiRow& row : rows) {
        const int type = row.isEvent ? 1 : 0;
        std::size_t& at = cursor[type];
        while (at < entries.size() && !(entries[at].type == type && entries[at].itemId == row.id)) ++at;
        positions.push_back(at);
        // Stepping past the match gives a second row of the same item the next equal entry and not
        // the same one again.
        if (at < entries.size()) ++at;
    }
    return positions;
}

// Takes a position from 1, not a dayNum: with three days, 1 to 3 are found, 0 and 4 are not. The
// result is a copy, so edits reach storage only through an update call.
std::optional<TripDayRow> TripPlan::dayAt(const std::vector<TripDayRow>& days, std::int64_t day) {
    if (day < 1 || day > static_cast<std::int64_t>(days.size())) return std::nullopt;
    return days[static_cast<std::size_t>(day - 1)];
}

bool TripPlan::addItem(std::int64_t day, const std::string& slotKey, const ItemRef& item) {
    const TripSlot* slot = tripSlot(slotKey);
    auto stored = dayAt(days(), day);
    if (!slot || !stored || !appendSlotItem((*stored).*slot->ids, (*stored).*slot->types, item)) return false;
    userDB_.updateTripDay(*stored);
    return true;
}

bool TripPlan::removeEntry(const SlotEntry& entry) {
    const TripSlot* slot = tripSlot(entry.slotKey);
    auto stored = dayAt(days(), entry.day);
    if (!slot || !stored) return false;
    if (!removeSlotEntry((*stored).*slot->ids, (*stored).*slot->types, entry.position, entry.item)) return false;
    userDB_.updateTripDay(*stored);
    return true;
}

bool TripPlan::moveEntry(const SlotEntry& from, std::int64_t toTrip, std::int64_t toDay, const std::string& toSlot) {
    const TripSlot* source = tripSlot(from.slotKey);
    const TripSlot* target = tripSlot(toSlot);
    const auto own = days();
    auto sourceDay = dayAt(own, from.day);
    auto targetDay = dayAt(toTrip == tripId_ ? own : userDB_.getTripDayListTable(toTrip), toDay);
    if (!source || !target || !sourceDay || !targetDay) return false;
    // Removal comes before the append, while from.position still fits the slot. Moving the first
    // of A, B, C within its own slot gives B, C, A.
    if (!removeSlotEntry((*sourceDay).*source->ids, (*sourceDay).*source->types, from.position, from.item))
        return false;
    // sourceDay and targetDay are separate copies even of the same day. Both edits must then go
    // into one copy, or the second write would undo the first.
    if (targetDay->id == sourceDay->id) {
        if (!appendSlotItem((*sourceDay).*target->ids, (*sourceDay).*target->types, from.item)) return false;
        userDB_.updateTripDay(*sourceDay);
        return true;
    }
    if (!appendSlotItem((*targetDay).*target->ids, (*targetDay).*target->types, from.item)) return false;
    // Both days in one transaction: the entry is never in both or in neither.
    userDB_.updateTripDays({*targetDay, *sourceDay});
    return true;
}

std::optional<std::int64_t> TripPlan::addDay() {
    const auto stored = days();
    std::int64_t last = static_cast<std::int64_t>(stored.size());
    // Takes the larger of the day count and the highest dayNum: days numbered 1, 2, 5 give a new
    // dayNum 6, while the returned position is 4.
    for (const TripDayRow& d : stored) last = std::max(last, d.dayNum);
    if (!userDB_.addDayToTrip(tripId_, last + 1)) return std::nullopt;
    return static_cast<std::int64_t>(stored.size()) + 1;
}

bool TripPlan::removeDay(std::int64_t day) {
    const auto stored = days();
    auto d = dayAt(stored, day);
    // The last day stays: a trip always has one.
    if (!d || stored.size() < 2) return false;
    // Storage removes by dayNum, so the position is translated first: position 3 of days numbered
    // 1, 2, 5 removes dayNum 5.
    return userDB_.removeDayFromTrip(tripId_, d->dayNum);
}

bool TripPlan::rename(const std::string& name) {
    // The whole row is read first, so writing it back changes only the name.
    auto stored = trip();
    if (name.empty() || !stored) return false;
    stored->name = name;
    userDB_.updateTrip(*stored);
    return true;
}

}  // namespace valdoria

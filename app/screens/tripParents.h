#pragma once
// What the trip overlays call on the screen beneath them. Each overlay answers through
// one of these and skips a parent that does not offer it.
#include <cstdint>
#include <string>

namespace valdoria {

// The text entry's answer: the typed text, unfiltered (it can be empty).
class EditBoxParent {
public:
    virtual ~EditBoxParent() = default;
    virtual void updateFromOverlayEditBox(const std::string& text) = 0;
};

// The theme chooser's answer: the theme's label key, its category, the slot being filled.
class ThematicParent {
public:
    virtual ~ThematicParent() = default;
    virtual void lookForPoiForThisThematic(const std::string& titleKey, const std::string& catId,
                                           const std::string& slotKey) = 0;
};

// The add-to-trip overlay's answer in move mode: where the item goes.
class TripMoveParent {
public:
    virtual ~TripMoveParent() = default;
    virtual void changePoiInTrip(const std::string& itemId, int itemType, std::int64_t tripId, std::int64_t day,
                                 const std::string& slotKey) = 0;
};

// A screen that shows an item page: draws it again after the item joined a trip.
class ItemPageHost {
public:
    virtual ~ItemPageHost() = default;
    virtual void redrawPoiAddToTrip() = 0;
};

}  // namespace valdoria

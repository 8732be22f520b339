#pragma once
// The two rows of icon buttons that item pages draw. The user-choice bar, under the
// name of a place or event, carries the user's own lists: favourite, not to miss,
// visited, and the trip button. The contact bar, on the title-bar line, opens the
// driving directions, a phone call, a mail or the item's web page.
//
// Only web addresses (http and https) get a web button; the phone number and the
// mail address are percent-encoded into their links.
#include <optional>
#include <string>

#include "app/database/contentRows.h"
#include "platform/core/Handle.h"

namespace platform {
class Group;
class ScrollView;
class System;
}  // namespace platform

namespace valdoria {

class UiLib;
class UiWidget;
class UserDB;
class Statistics;
class DateLib;
class HelperLib;

// A screen that picks a place for a trip slot (the thematic browser in add-to-trip mode).
class TripSlotPicker {
public:
    virtual ~TripSlotPicker() = default;
    // Leaves the picking screen for the screen that opened it.
    virtual void returnToPreviousScene() = 0;
};

// The trip screen: receives the picked place into a slot of the day it shows.
class TripSlotReceiver {
public:
    virtual ~TripSlotReceiver() = default;
    virtual void addItemTo(const std::string& itemId, int itemType, const std::string& slotKey) = 0;
};

// The contact columns of an item row.
ContactColumns contactOf(const PoiRow& row);

class ItemBars {
public:
    static constexpr const char* kBrowserScene = "screens.whatToDo";
    static constexpr const char* kTripScene = "screens.userTrip";
    static constexpr const char* kAddToTripOverlay = "screens.overlayAddToTrip";
    static constexpr const char* kWebPageScene = "screens.embedWebsite";
    static constexpr double kChoiceButton = 42, kChoicePitch = 50, kChoiceIcon = 32, kChoiceHeight = 35;
    static constexpr double kContactButton = 34, kContactResult = 38;
    static constexpr double kWebPageMs = 250;

    ItemBars(platform::System& sys, UiLib& uiLib, UiWidget& uiWidget, UserDB& userDB, Statistics& statistics,
             const DateLib& dateLib, const HelperLib& helperLib);

    // The bar centred on centreX with its top at y, in the page's scroll view (also
    // the buttons' scroll parent). filterUserChoice names the list whose button
    // is disabled; addToTrip the trip slot being picked for. Returns y + 35r.
    double displayUserChoiceButton(platform::ScrollView* view, const std::string& itemId, double centreX, double y,
                                   int itemType, const std::optional<std::string>& filterUserChoice,
                                   const std::optional<std::string>& addToTrip);
    // The contact row in a new group of group, centred within 0 .. width and on y.
    // Returns y + 38.
    double displayContactBar(platform::Group* group, const ContactColumns& item, double y, double width,
                             bool noDirections = false);

    // The links the contact buttons open.
    static std::string phoneLink(const std::string& phone);
    static std::string mailLink(const std::string& email);

private:
    void onListToggle(const std::string& list, const std::string& itemId, int itemType, bool& state);
    void onTripButton(const std::string& itemId, int itemType, const std::optional<std::string>& addToTrip);

    platform::System& sys_;
    UiLib& uiLib_;
    UiWidget& uiWidget_;
    UserDB& userDB_;
    Statistics& statistics_;
    const DateLib& dateLib_;
    const HelperLib& helperLib_;
    // The answers to the phone-call question reach this module only while it lives.
    platform::HandleBag callAlerts_;
};

}  // namespace valdoria

/*
 * Builds two rows of buttons for a place: the user's choices (three lists and the trip) and the
 * ways to contact it. The choice bar reads the list states once, shares that copy with its
 * callbacks, and each toggle writes the new state back to the user database. The trip button makes
 * sure a trip exists, then either opens an overlay or hands the place to the trip scene. The
 * contact bar adds a button only where the place has the data for it. Both bars return a y for the
 * caller to continue its layout from.
 */
#include "app/render/itemBars.h"

#include <memory>

#include "app/database/userDB.h"
#include "app/libs/UiButton.h"
#include "app/libs/dateLib.h"
#include "app/libs/helperLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/plugIns/statistics.h"
#include "platform/host/System.h"
#include "platform/native/UrlSchemes.h"
#include "platform/net/Url.h"

namespace valdoria {

namespace {

constexpr platform::Color kChoiceFill{0, 0, 0, 0.005};
constexpr platform::Color kContactFill{0, 0, 0, 0.001};

// Describes one button of the choice bar. disabledBy is the filter value under which the button is
// drawn disabled.
struct ChoiceButton {
    const char* name;
    const char* frame;
    const char* selectedFrame;
    const char* list;  // the user list, or nullptr for the trip button
    const char* disabledBy;
};
// The order of the rows is the order on screen, since the loop index sets x. The list names must
// agree with the comparisons in displayUserChoiceButton and onListToggle; the latter treats any
// name it does not test for as "visited".
constexpr ChoiceButton kChoiceButtons[] = {
    {"choice.favorite", "butFavorite2", "butFavorite", "favorite", "favorite"},
    {"choice.toSee", "butNotMiss2", "butNotMiss", "toSee", "toSee"},
    {"choice.visited", "butVisited2", "butVisited", "visited", "visited"},
    {"choice.trip", "trip2", "trip", nullptr, "fromTrip"},
};

}  // namespace

// Carries over just the columns the contact bar reads. An absent value stays absent, which is how
// the bar knows to leave a button out.
ContactColumns contactOf(const PoiRow& row) {
    ContactColumns c;
    c.id = row.id;
    c.lat = row.lat;
    c.lon = row.lon;
    c.phone = row.phone;
    c.email = row.email;
    c.web = row.web;
    return c;
}

ItemBars::ItemBars(platform::System& sys, UiLib& uiLib, UiWidget& uiWidget, UserDB& userDB, Statistics& statistics,
                   const DateLib& dateLib, const HelperLib& helperLib)
    : sys_(sys),
      uiLib_(uiLib),
      uiWidget_(uiWidget),
      userDB_(userDB),
      statistics_(statistics),
      dateLib_(dateLib),
      helperLib_(helperLib) {}

std::string ItemBars::phoneLink(const std::string& phone) { return "tel:" + platform::urlEncode(phone); }

// The "@" stays as it is; each side is encoded on its own.
std::string ItemBars::mailLink(const std::string& email) {
    const size_t at = email.rfind('@');
    if (at == std::string::npos) return "mailto:" + platform::urlEncode(email);
    return "mailto:" + platform::urlEncode(email.substr(0, at)) + "@" + platform::urlEncode(email.substr(at + 1));
}

double ItemBars::displayUserChoiceButton(platform::ScrollView* view, const std::string& itemId, double centreX, double y,
                                         int itemType, const std::optional<std::string>& filterUserChoice,
                                         const std::optional<std::string>& addToTrip) {
    const double r = uiLib_.sizeRatio;
    // The bar's own copy of the list states, for the life of its buttons.
    auto state = std::make_shared<UserChoiceState>(userDB_.getUserChoiceState(itemId));
    const bool inTrip = userDB_.isPoiInATrip(itemId);
    // Left edge of the first button. The offset of 75 and the pitch grow with the size ratio,
    // while the button's own width does not.
    const double x0 = centreX - kChoiceButton / 2 - 75 * r;
    for (size_t i = 0; i < std::size(kChoiceButtons); ++i) {
        const ChoiceButton& spec = kChoiceButtons[i];
        // A std::string cannot be built from a null pointer, so the trip button gets empty text,
        // which matches no list below and leaves its flag null.
        const std::string list = spec.list ? spec.list : "";
        bool* flag = list == "favorite" ? &state->favorite
                     : list == "toSee"  ? &state->toSee
                     : list == "visited" ? &state->visited
                                         : nullptr;
        UiButtonParams b;
        b.group = view->content();
        b.scrollParent = view;
        b.x = x0 + static_cast<double>(i) * kChoicePitch * r;
        b.y = y;
        b.w = b.h = kChoiceButton;
        b.vAlign = "center";
        b.align = "center";
        b.rcBkColor = kChoiceFill;
        b.rcSelBkColor = kChoiceFill;
        b.iconNormal = spec.frame;
        b.iconOver = spec.selectedFrame;
        b.iconW = b.iconH = kChoiceIcon * r;
        b.iconSheet = uiLib_.AppImageSheet;
        b.iconSheetRef = uiLib_.AppImageSheetRef;
        b.iconColor = uiLib_.stdDisplayText;
        b.iconSelColor = uiLib_.accentIconColor;
        if (flag) {
            b.callBack = [this, state, flag, list, itemId, itemType](UiButton& button) {
                // onListToggle flips the flag through the reference, so the select after it
                // already shows the new state.
                onListToggle(list, itemId, itemType, *flag);
                button.select(*flag);
            };
        } else {
            b.callBack = [this, itemId, itemType, addToTrip](UiButton&) { onTripButton(itemId, itemType, addToTrip); };
        }
        UiButton* button = uiWidget_.createButton(std::move(b));
        button->name = spec.name;
        // For the trip button this is the state when the bar was drawn; its callback does not
        // update it.
        button->select(flag ? *flag : inTrip);
        // With the filter "toSee" only the second button is disabled, with "fromTrip" only the
        // last. An absent filter equals none of the names.
        if (filterUserChoice == spec.disabledBy) button->disable(true);
    }
    return y + kChoiceHeight * r;
}

void ItemBars::onListToggle(const std::string& list, const std::string& itemId, int itemType, bool& state) {
    state = !state;
    // Only putting a place on a list is logged; taking it off changes the database alone.
    if (state) statistics_.addItemTo(list, itemId);
    if (list == "favorite") {
        userDB_.updateFavorite(itemId, state, itemType);
    } else if (list == "toSee") {
        userDB_.updateToSee(itemId, state, itemType);
    } else {
        userDB_.updateVisited(itemId, state, itemType);
    }
}

void ItemBars::onTripButton(const std::string& itemId, int itemType, const std::optional<std::string>& addToTrip) {
    // Done before the two ways below part, so both start with at least one trip. The new one is
    // named with the translated text, a space and the current date.
    if (userDB_.getAllMyTrip().empty()) {
        userDB_.addTrip(uiLib_.text("trip.autoName") + " " + dateLib_.getCurrentDate());
        statistics_.logTrip("create");
    }
    platform::SceneManager& scenes = sys_.scenes();
    // Without a slot to fill, the overlay takes over and is given the place and the mode "auto".
    if (!addToTrip) {
        platform::OverlayOptions o;
        o.isModal = true;
        o.params = {{"itemID", itemId}, {"itemType", itemType}, {"setMode", "auto"}};
        scenes.showOverlay(kAddToTripOverlay, std::move(o));
        return;
    }
    // The cast gives null when there is no such scene or it is not a TripSlotPicker, and then
    // nothing is logged or added.
    auto* browser = dynamic_cast<TripSlotPicker*>(scenes.getScene(kBrowserScene));
    if (!browser) return;
    browser->returnToPreviousScene();
    // Logged before the trip scene is looked up, so the event goes out even when no receiver is
    // found.
    statistics_.logTrip("add", itemId, itemType, *addToTrip);
    if (auto* trip = dynamic_cast<TripSlotReceiver*>(scenes.getScene(kTripScene))) {
        trip->addItemTo(itemId, itemType, *addToTrip);
    }
}

double ItemBars::displayContactBar(platform::Group* group, const ContactColumns& item, double y, double width,
                                   bool noDirections) {
    const double r = uiLib_.sizeRatio;
    const double s = kContactButton * r;
    platform::Group* row = sys_.display().newGroup(group);
    row->name = "contactBar";
    const std::string id = item.id.value_or("");
    // x is the left edge of the next button inside row; row itself is moved only once the number
    // of buttons is known.
    double x = 0;
    int made = 0;
    // Captures by reference, which holds because add is called only within this method. The
    // actions given to it run later and therefore capture their values by copy.
    auto add = [&](const char* name, const char* frame, std::function<void()> action) {
        UiButtonParams b;
        b.group = row;
        b.x = x;
        b.y = y - 17 * r;
        b.w = b.h = s;
        b.vAlign = "center";
        b.rcBkColor = kContactFill;
        b.rcSelBkColor = kContactFill;
        b.iconNormal = frame;
        b.iconW = b.iconH = s;
        b.iconSheet = uiLib_.AppImageSheet;
        b.iconSheetRef = uiLib_.AppImageSheetRef;
        b.iconColor = uiLib_.infoTextLightColor;
        b.iconSelColor = uiLib_.accentIconColor;
        b.callBack = [action = std::move(action)](UiButton&) { action(); };
        uiWidget_.createButton(std::move(b))->name = name;
        x += s + uiLib_.ySpace;
        ++made;
    };
    // Only the latitude decides whether the button appears; an absent longitude is taken as 0.
    if (item.lat && !noDirections) {
        const double lat = *item.lat, lon = item.lon.value_or(0);
        add("contact.directions", "poiCar", [this, id, lat, lon] {
            statistics_.performActionOnItem("carDirection", id);
            sys_.native().openURL(helperLib_.carDirectionLinkTo(lat, lon));
        });
    }
    if (item.phone && !item.phone->empty()) {
        const std::string phone = *item.phone;
        add("contact.phone", "poiPhone", [this, id, phone] {
            auto answer = [this, id, phone](int index) {
                // 2 is the second label, the call itself; any other answer ends without a trace.
                // So a call is logged only once confirmed, while the other contact buttons log on
                // touch.
                if (index != 2) return;
                statistics_.performActionOnItem("phone", id);
                sys_.native().openURL(phoneLink(phone));
            };
            callAlerts_.add(
                sys_.native().showAlert(phone, "", {uiLib_.text("app.cancel"), uiLib_.text("app.phoneCall")}, answer));
        });
    }
    if (item.email && !item.email->empty()) {
        const std::string email = *item.email;
        add("contact.mail", "poiEmail", [this, id, email] {
            statistics_.performActionOnItem("email", id);
            sys_.native().openURL(mailLink(email));
        });
    }
    // Unlike the phone and mail tests, this one looks at the form of the text: one that isWebUrl
    // refuses gets no button. The page opens in a scene of the app and not through openURL.
    if (item.web && platform::isWebUrl(*item.web)) {
        const std::string web = *item.web;
        add("contact.web", "poiWeb", [this, id, web] {
            statistics_.performActionOnItem("webSite", id);
            sys_.scenes().gotoScene(kWebPageScene, {"slideLeft", kWebPageMs, {{"url", web}}});
        });
    }
    // x has one gap too many after the last button, so it is taken off before centring. Three
    // buttons of 40 with gaps of 10 leave x at 150, so the row is 140 wide and starts at 160 - 70
    // = 90 on a width of 320. With no button there is no gap to take off, hence the test.
    if (made > 0) row->x = width / 2 - (x - uiLib_.ySpace) / 2;
    // The same distance is returned whether or not any button was made, so a place without
    // contacts keeps the space of the bar.
    return y + kContactResult;
}

}  // namespace valdoria

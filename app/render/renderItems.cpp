/*
 * Draws one item's page from top to bottom and wires its buttons to other scenes. The entry point
 * swaps a partial list row for the full one, then the page pass draws the fixed parts (contact
 * bar, bottom bar, optional booking bar) and fills a scroll view. Inside the scroll view a running
 * y links the steps: a section draws from the y it is given and hands back where the next one
 * starts, so sections must run in display order. Button callbacks run after drawing has returned,
 * so they hold copies of the row or id and reach the shared services through this object, which
 * must still exist when a button is tapped.
 */
#include "app/render/renderItems.h"

#include <vector>

#include "app/database/query.h"
#include "app/database/rowParams.h"
#include "app/libs/UiButton.h"
#include "app/libs/dateLib.h"
#include "app/libs/helperLib.h"
#include "app/libs/imgLib.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/strLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/localization/localization.h"
#include "app/plugIns/statistics.h"
#include "app/render/itemBars.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
#include "platform/net/Url.h"
#include "platform/storage/Folders.h"

namespace valdoria {

namespace {

constexpr platform::Color kNearlyClear{0, 0, 0, 0.005};
// The band of an event's last day is inset 10 on each side and 8 taller than its text. Dropping
// the text by 4, half of that 8, leaves equal room above and below it.
constexpr double kLastDayBandInset = 10, kLastDayBandExtra = 8, kLastDayTextDrop = 4;
constexpr double kDateTextWidthLess = 40, kPageWidthLess = 20;

// An empty string counts as absent here, so a blank column draws nothing.
bool present(const OptText& t) { return t && !t->empty(); }

// A text whose top-left corner stands at (x, y), centred within width.
platform::Text* centredText(platform::System& sys, platform::Group* group, const std::string& s, double x, double y,
                            double width, const std::string& font, double size, platform::Color color) {
    platform::TextOptions o;
    o.text = s;
    o.font = font;
    o.fontSize = size;
    // A page narrower than its two margins would give a zero or negative width, so the text box is
    // kept at least 1 wide.
    o.width = std::max(width, 1.0);
    o.align = platform::TextAlign::Center;
    o.x = x;
    o.y = y;
    platform::Text* t = sys.display().newText(group, o);
    // With both anchors at 0, x and y name the corner of the text box; the centring comes only
    // from the alignment inside width.
    t->anchorX = t->anchorY = 0;
    t->setFillColor(color);
    return t;
}

// Describes one category block by pointers to members: which column of the row holds the
// categories and which table of the language translates them. One loop can then draw every block,
// and a new block needs only a new line in the table below.
struct BlockSpec {
    OptText PoiRow::*column;
    std::map<std::string, std::string> LanguageTable::*labels;
    const char* titleEntry;  // the label table's entry that titles the block
    bool titleIsKey;         // the title is a localisation key instead
    const char* icon;
};
// The blocks appear on the page in this order. The second one takes its title from the
// localisation texts; the others look theirs up in their own label table.
const BlockSpec kBlocks[] = {
    {&PoiRow::eBHour, &LanguageTable::eBusinessHourTable, "eBHour", false, "openHour"},
    {&PoiRow::uPickUp, &LanguageTable::uPickTable, "a22", true, "poiUPick"},
    {&PoiRow::eAct, &LanguageTable::activityTable, "activity", false, "poiListActivity"},
    {&PoiRow::eLocation, &LanguageTable::eLocationTable, "location", false, "poiListLocation"},
    {&PoiRow::service, &LanguageTable::serviceTable, "services", false, "poiListService"},
    {&PoiRow::paiment, &LanguageTable::paymentTable, "payment", false, "poiPayment"},
    {&PoiRow::resType, &LanguageTable::eventReservationTable, "reservation", false, "poiListReservation"},
};

}  // namespace

// Services are kept as references, and the sources struct holds references too, so all of them
// must outlive this object.
RenderItems::RenderItems(platform::System& sys, UiLib& uiLib, UiWidget& uiWidget, ItemBars& itemBars, ImgLib& imgLib,
                         Statistics& statistics, const Query& query, const DateLib& dateLib,
                         const HelperLib& helperLib, ItemPageSources sources)
    : sys_(sys),
      uiLib_(uiLib),
      uiWidget_(uiWidget),
      itemBars_(itemBars),
      imgLib_(imgLib),
      statistics_(statistics),
      query_(query),
      dateLib_(dateLib),
      helperLib_(helperLib),
      sources_(sources) {}

// Null until the content settings are filled, so callers test the pointer before reading an
// option. The pointer leads into the shared settings and is fetched again for each use instead of
// being stored.
const ContentSettings* RenderItems::settings() const {
    return sources_.contentSettings ? &*sources_.contentSettings : nullptr;
}

std::string RenderItems::text(const std::string& key) const { return uiLib_.text(key); }

std::string RenderItems::bookingAddress(const std::string& target, const std::string& itemId) const {
    // An id of two characters or fewer gives an empty reference instead of a cut beyond its end.
    const std::string reference = StrLib::len(itemId) > 2 ? StrLib::sub(itemId, 3) : "";
    return platform::Url::build(target, {},
                                {{"dateFrom", dateLib_.getCurrentDate()},
                                 {"dateTo", dateLib_.getTomorrow()},
                                 {"NbAdultes1", "2"},
                                 {"NbEnfants1", "0"},
                                 {"Reference", reference}});
}

void RenderItems::POI(const ItemPageParams& p) {
    // A list's row holds only what the list shows: the page reads the rest of it.
    if (p.item.listColumnsOnly) {
        // When the full row can't be read, the page is still drawn below with the columns the list
        // row has.
        if (auto whole = query_.itemDetails(p.item)) {
            // The caller's parameters are const, so the full row goes into a copy that keeps the
            // same group, frame, filter and trip slot.
            ItemPageParams page = p;
            page.item = std::move(*whole);
            return drawPage(page);
        }
    }
    drawPage(p);
}

void RenderItems::drawPage(const ItemPageParams& p) {
    const PoiRow& item = p.item;
    // A start date is what makes an item an event (1) rather than a place (0). The visit
    // statistics and the user-choice bar both receive this number.
    const int type = item.bDate ? 1 : 0;
    statistics_.visitItem(item.id, type);
    itemBars_.displayContactBar(p.group, contactOf(item), uiLib_.topBarHH, p.width);
    drawBottomBar(p);

    const ContentSettings* info = settings();
    // Stays 0 without a booking bar, so the scroll view's top and height below need no separate
    // case.
    double bookingH = 0;
    // Three conditions must hold: settings loaded, the option switched on, and the row's column
    // exactly "1". An absent column compares unequal and gives no bar.
    if (info && ContentSettings::isOn(info->showHotelReservation) && item.reservable == "1") {
        bookingH = uiLib_.bottomBar;
        UiButtonParams b;
        b.group = p.group;
        b.x = 0;
        b.y = p.top - 2;
        b.w = p.width;
        b.h = bookingH;
        b.text = text("app.hotelReservationNow");
        b.fontType = uiLib_.fontText;
        b.fontSize = uiLib_.fontTitleSize;
        b.vAlign = "center";
        b.textColor = b.textSelColor = uiLib_.reservationButtonLabelColor;
        b.rcBkColor = uiLib_.reservationButtonBkColor;
        b.rcSelBkColor = uiLib_.reservationButtonBkSelColor;
        // The callback runs after p may be gone, so it captures its own copy of the row.
        const PoiRow booked = item;
        b.callBack = [this, booked](UiButton&) { book(booked); };
        UiButton* button = uiWidget_.createButton(std::move(b));
        button->name = "item.booking";
    }

    platform::ScrollViewOptions o;
    o.left = p.left;
    o.top = p.top + bookingH;
    o.width = p.width;
    // The booking bar pushes the view down and shortens it by the same amount, so its bottom edge
    // stays put. With a page height of 500 and a bottom bar of 50, the view is 450 high, or 400
    // with a booking bar.
    o.height = p.height - uiLib_.bottomBar - bookingH;
    o.horizontalScrollDisabled = true;
    o.scrollWidth = p.width;
    o.scrollHeight = p.height - uiLib_.bottomBar;
    o.scrollBar = uiLib_.getScrollBarInfo().options();
    platform::ScrollView* view = sys_.widgets().newScrollView(p.group, o);
    view->name = "item.page";
    // A weak reference, because the view belongs to the caller's group and goes away with it.
    lastView_ = platform::WeakRef<platform::ScrollView>(view);
    uiLib_.displayLandscapeSeparatorBar(p.group, p.left);

    platform::Group* content = view->content();
    double y = drawPicture(view, p, 0);
    platform::Text* name =
        centredText(sys_, content, StrLib::utf8Upper(item.name.value_or("")), uiLib_.xMargin, y,
                    p.width - 2 * uiLib_.xMargin, uiLib_.fontTitleBold, uiLib_.fontTitleSize, uiLib_.stdDisplayText);
    name->name = "item.name";
    // The height is read from the finished text, so a long name that wraps pushes the rest of the
    // page down.
    y += name->height() + uiLib_.ySpace;
    y = itemBars_.displayUserChoiceButton(view, item.id, p.width / 2, y, type, p.filterUserChoice, p.addToTrip) +
        15 * uiLib_.sizeRatio;

    // The star count is checked against the table before it becomes an index: 3 stars read entry
    // 2. Zero, a negative number or one beyond the table draws nothing and takes no space.
    if (item.hStars && *item.hStars >= 1 && *item.hStars <= static_cast<std::int64_t>(UiLib::starsTable.size())) {
        const std::string file = "icons/rating/" + UiLib::starsTable[static_cast<size_t>(*item.hStars - 1)];
        if (platform::Image* stars =
                sys_.display().newImageRect(content, file, platform::BaseDir::Resource, kStarsW, kStarsH)) {
            stars->anchorY = 0;
            stars->x = p.width / 2;
            stars->y = y;
            stars->tint = uiLib_.stdDisplayText;
            stars->name = "item.stars";
        }
        // The space is used even if the image could not be created, so the layout below does not
        // depend on it.
        y += kStarsH + kStarsGap;
    }
    if (item.restoPrice) {
        const LanguageTable* table = sources_.localization.langTable();
        // Without a language table the iterator is only a default value. The next test must
        // therefore check table first, so that this value is never compared or read.
        auto it = table ? table->restoPriceTable.find(*item.restoPrice) : decltype(table->restoPriceTable.end()){};
        if (table && it != table->restoPriceTable.end()) {
            platform::Text* price = centredText(sys_, content, it->second, 0, y, p.width, uiLib_.fontText,
                                                uiLib_.fontNormalSize, uiLib_.stdDisplayText);
            price->name = "item.price";
            y += price->height() + kPriceGap;
        } else {
            // Reached both for an unknown price code and when no language table is loaded; y stays
            // as it was, so no gap is left.
            platform::consoleLog("No table for this resto price : " + *item.restoPrice);
        }
    }
    if (item.info) {
        y = uiLib_.displayStdTextAsParagraph(content, *item.info, uiLib_.xMargin, y, p.width - 2 * uiLib_.xMargin,
                                             uiLib_.fontText, uiLib_.fontNormalSize, uiLib_.stdDisplayText);
    }
    y = drawDates(view, p, y);
    y = drawCategoryBlocks(view, p, y);
    y = drawAddress(view, p, y);
    const double afterMobility = uiLib_.displayMobility(content, item.rMob, uiLib_.xMargin, y);
    // An unchanged y means that nothing was drawn, and then the gap is left out too.
    if (afterMobility != y) y = afterMobility + kMobilityGap;
    y = drawMember(view, p, y);
    uiLib_.addSpacer(content, y, uiLib_.xMargin);
}

namespace {
// What the sharing screen reads of the page's row; absent columns stay null.
nlohmann::json sharedItem(const PoiRow& item) {
    // Both branches must yield a json value for the conditional to compile; the default one is
    // null.
    auto text = [](const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(); };
    return {{"id", item.id}, {"name", text(item.name)}, {"web", text(item.web)}, {"img", text(item.img)},
            {"isEvent", item.isEvent}};
}
}  // namespace

// Collects the buttons first and lays them out afterwards, since their width depends on how many
// the settings allow. Without settings only the share button remains.
void RenderItems::drawBottomBar(const ItemPageParams& p) {
    uiLib_.displayBottomBar({p.group, p.width, std::nullopt});
    const ContentSettings* info = settings();
    const bool meteo = info && ContentSettings::isOn(info->showMeteo);
    const bool comments = info && ContentSettings::isOn(info->showComments);
    const PoiRow item = p.item;
    struct Entry {
        const char* key;
        const char* name;
        std::function<void()> action;
    };
    // The order of insertion is the order from left to right: weather, share, reviews.
    std::vector<Entry> entries;
    const double fade = static_cast<double>(helperLib_.defaultTransitionTime);
    if (meteo) {
        entries.push_back({"poi.meteo", "item.weather", [this, item, fade] {
                               // Missing city or coordinates are passed as null, so the keys are
                               // present in the scene's parameters either way.
                               sys_.scenes().gotoScene("screens.meteo",
                                                       {"crossFade", fade,
                                                        {{"city", item.city ? nlohmann::json(*item.city) : nullptr},
                                                         {"lat", item.lat ? nlohmann::json(*item.lat) : nullptr},
                                                         {"lon", item.lon ? nlohmann::json(*item.lon) : nullptr}}});
                           }});
    }
    entries.push_back({"poi.share", "item.share", [this, item, fade] {
                           sys_.scenes().gotoScene("screens.socialSharing",
                                                   {"crossFade", fade,
                                                    {{"item", sharedItem(item)}, {"sharingType", "sharePOI"}}});
                       }});
    if (comments) entries.push_back({"poi.comments", "item.reviews", [this, item] { openReviews(item.id); }});

    auto& display = sys_.display();
    // The share entry is added unconditionally, so the divisor is at least 1. A width of 300 gives
    // buttons of 100, 150 or 300 for three, two or one entries.
    const double w = p.width / static_cast<double>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        UiButtonParams b;
        b.group = p.group;
        b.x = static_cast<double>(i) * w;
        // Placed from the bottom of the display, not from the page's own top and height.
        b.y = display.contentHeight() - uiLib_.bottomBar;
        b.w = w;
        b.h = uiLib_.bottomBar;
        b.text = text(entries[i].key);
        b.fontSize = uiLib_.fontButtonSize;
        b.textColor = uiLib_.textBottomBar;
        b.textSelColor = uiLib_.bottomBarSelectText;
        b.vAlign = "center";
        b.rcBkColor = kNearlyClear;
        b.rcSelBkColor = kNearlyClear;
        // The entries vector ends with this method, so the callback takes its own copy of the
        // action.
        auto action = entries[i].action;
        b.callBack = [action](UiButton&) { action(); };
        uiWidget_.createButton(std::move(b))->name = entries[i].name;
    }
}

void RenderItems::openReviews(const std::string& itemId) {
    // Holds the id by value because it may run at once or much later, from the answer to the
    // alert.
    auto open = [this, itemId] {
        sys_.scenes().gotoScene("screens.ratePOI", {"crossFade", kReviewsMs, {{"itemId", itemId}}});
    };
    // The property is compared as a json value, so only the string "yes" asks first; a missing
    // property reads as "no" and opens the reviews directly.
    if (sources_.appProps.get("offlineMode", "no") != nlohmann::json("yes")) {
        open();
        return;
    }
    offlineAlerts_.add(sys_.native().showAlert(text("update.offlineMode"), text("update.offlineRequest"),
                                               {text("app.no"), text("app.yes")}, [open](int index) {
                                                   // Index 2 is taken as the second label, "app.yes".
                                                   // Any other index leaves the user on the page.
                                                   if (index == 2) open();
                                               }));
}

// Runs on the tap, so the target address comes from the settings as they are then, not as they
// were when the page was drawn. Without settings or a target the address is built on an empty
// string.
void RenderItems::book(const PoiRow& item) {
    statistics_.reserveHotel(item.id);
    const ContentSettings* info = settings();
    const std::string target = info ? info->hotelReservationTargetUrl.value_or("") : "";
    platform::SceneOptions options{"slideLeft", kWebPageMs, {{"url", bookingAddress(target, item.id)}}};
    // Must come before the options are moved into the scene change.
    helperLib_.validateComposerTransition(options);
    sys_.scenes().gotoScene("screens.embedWebsite", std::move(options));
}

double RenderItems::drawPicture(platform::ScrollView* view, const ItemPageParams& p, double y) {
    platform::Group* g = view->content();
    const OptText& img = p.item.img;
    // The column can list several pictures separated by commas, and the page shows the first:
    // "a.jpg,b.jpg" gives "a.jpg". Without a comma the search finds no end and the whole string is
    // used.
    const std::string first = img ? img->substr(0, img->find(',')) : "";
    // With no picture a spacer keeps the name away from the top edge of the scroll view.
    if (first.empty()) return uiLib_.addSpacer(g, y, uiLib_.ySpace);
    platform::Container* box = sys_.display().newContainer(g, kPictureW, kPictureH);
    box->anchorX = box->anchorY = 0;
    // The anchors are at 0, so half the picture's width is taken off the page's centre: a page 400
    // wide puts the left edge at 20.
    box->x = p.width / 2 - kPictureW / 2;
    box->y = y;
    box->name = "item.picture";
    imgLib_.addImage(first, kPool, kPictureW, kPictureH, kPlaceholder, false, box);
    // The box has a fixed size, so the next y does not depend on the image that ends up in it.
    return y + kPictureH + uiLib_.ySpace;
}

// A place gets its opening hours here and an event its dates. On an event's last day the dates
// give way to an upper-case notice on a coloured band.
double RenderItems::drawDates(platform::ScrollView* view, const ItemPageParams& p, double y) {
    platform::Group* g = view->content();
    const PoiRow& item = p.item;
    if (!item.bDate) {
        const double after = uiLib_.displayOpeningHour(g, item.openDate, uiLib_.xMargin, y, p.width - kPageWidthLess);
        // The spacing is added only if the opening hours moved y, that is, if something was drawn.
        return after != y ? after + uiLib_.ySpace : y;
    }
    // This is a plain string comparison, so the stored end date and the current date must be
    // written in the same format.
    const bool lastDay = item.eDate && *item.eDate == dateLib_.getCurrentDate();
    double iconX = uiLib_.xMargin, textY = y;
    std::string dates = "Du " + *item.bDate + " au " + item.eDate.value_or("");
    platform::Rect* band = nullptr;
    if (lastDay) {
        dates = StrLib::utf8Upper(text("events.lastDayToday"));
        iconX += uiLib_.xMargin;
        textY += kLastDayTextDrop;
        // Created before the text so that it lies behind it. The height of 1 is provisional, since
        // the text's height is not known yet.
        band = sys_.display().newRect(g, kLastDayBandInset, y, p.width - 2 * kLastDayBandInset, 1);
        band->anchorX = band->anchorY = 0;
        band->setFillColor(uiLib_.lastDayEventColor);
    }
    const double textX = iconX + kBlockIcon + kIconTextGap;
    platform::Text* t = uiLib_.newTextBlock(g, dates, textX, textY, p.width - kDateTextWidthLess, uiLib_.fontText,
                                            uiLib_.fontNormalSize, uiLib_.stdDisplayText);
    t->name = "item.dates";
    // For a text 20 high the band becomes 28 high; the text runs from 4 to 24 inside it.
    if (band) band->setHeight(t->height() + kLastDayBandExtra);
    if (platform::Image* icon = uiLib_.newSheetIcon(g, uiLib_.poiImageSheet, uiLib_.poiImageSheetRef, "openHour",
                                                    kBlockIcon, kBlockIcon)) {
        icon->anchorX = 0;
        icon->x = iconX;
        // Centred on the measured text, so the icon stays in the middle when the text wraps to
        // several lines.
        icon->y = t->y + t->height() / 2;
        icon->tint = uiLib_.stdDisplayText;
    }
    // The extra 8 accounts for the band's added height, so the next section starts ySpace below
    // the band just as it would below plain text.
    return y + t->height() + uiLib_.ySpace + (lastDay ? kLastDayBandExtra : 0);
}

double RenderItems::drawCategoryBlocks(platform::ScrollView* view, const ItemPageParams& p, double y) {
    platform::Group* g = view->content();
    const LanguageTable* table = sources_.localization.langTable();
    // Labels and most titles come from the language table, so without one all the blocks are
    // skipped.
    if (!table) return y;
    for (const BlockSpec& spec : kBlocks) {
        const OptText& list = p.item.*spec.column;
        if (!present(list)) continue;
        const auto& labels = table->*spec.labels;
        UiLib::CategoryBlockParams b;
        b.group = g;
        b.locFct = &labels;
        if (spec.titleIsKey) {
            b.title = text(spec.titleEntry);
        } else {
            auto it = labels.find(spec.titleEntry);
            // A table without the title entry gives a block with an empty title; the block itself
            // is still drawn.
            b.title = it != labels.end() ? it->second : "";
        }
        b.catList = list;
        b.x = uiLib_.xMargin;
        b.y = y;
        b.width = p.width;
        b.icon = spec.icon;
        y = uiLib_.displayACategoryBlock(b) + kBlockGap;
    }
    return y;
}

double RenderItems::drawAddress(platform::ScrollView* view, const ItemPageParams& p, double y) {
    platform::Group* g = view->content();
    const PoiRow& item = p.item;
    // The address lines appear in this order, one below the other.
    const OptText* lines[] = {&item.place, &item.address, &item.city, &item.zip};
    bool any = false;
    // The title and icon are drawn only if at least one of the four columns is set; otherwise the
    // section takes no space.
    for (const OptText* line : lines) any = any || line->has_value();
    if (!any) return y;
    const double x = uiLib_.xMargin + kBlockIcon + kIconTextGap;
    const double w = p.width - 2 * uiLib_.xMargin;
    platform::Text* title = uiLib_.newTextBlock(g, text("poi.address"), x, y, w, uiLib_.fontTitleBold,
                                                uiLib_.fontNormalSize + 1, uiLib_.colorTitle);
    title->name = "item.address";
    if (platform::Image* icon = uiLib_.newSheetIcon(g, uiLib_.poiImageSheet, uiLib_.poiImageSheetRef, "address",
                                                    kBlockIcon, kBlockIcon)) {
        icon->anchorX = 0;
        icon->x = uiLib_.xMargin;
        icon->y = title->y + title->height() / 2;
        icon->tint = uiLib_.colorTitle;
    }
    // Tracks the lower edge of what is drawn so far; each line starts there and moves it down by
    // its own measured height.
    double bottom = y + title->height();
    for (const OptText* line : lines) {
        if (!present(*line)) continue;
        platform::Text* t = uiLib_.newTextBlock(g, **line, x, bottom, w, uiLib_.fontText,
                                                uiLib_.fontNormalSize - 1, uiLib_.colorBulletTitle);
        bottom += t->height();
    }
    return bottom + uiLib_.ySpace;
}

double RenderItems::drawMember(platform::ScrollView* view, const ItemPageParams& p, double y) {
    platform::Group* g = view->content();
    // No member on the row, or one the query does not find, leaves the page as it is and y
    // unchanged.
    if (!present(p.item.member)) return y;
    auto member = query_.getMembers(*p.item.member);
    if (!member) return y;
    const double side = kMemberLogo * uiLib_.sizeRatio;
    UiButtonParams b;
    b.group = g;
    // Ties the button to the scroll view it sits in, as for the user-choice buttons.
    b.scrollParent = view;
    b.x = uiLib_.xMargin;
    // The button starts ySpace below y, so the y returned at the end is exactly its lower edge.
    // The spacer that closes the page provides the room beneath it.
    b.y = y + uiLib_.ySpace;
    b.w = b.h = side;
    b.vAlign = "center";
    // The logo is one plain file name of the members folder; any other name counts as no logo,
    // and the member's name stands in its place.
    if (member->logo && platform::isPlainFileName(*member->logo)) {
        b.iconNormal = std::string(kMemberFolder) + "/" + *member->logo;
        b.iconW = b.iconH = side;
        b.baseDir = platform::BaseDir::Documents;
        b.rcBkColor = kNearlyClear;
    } else {
        b.text = member->name.value_or("");
        b.fontSize = uiLib_.fontSmallSize;
        b.textColor = uiLib_.stdDisplayText;
    }
    // The callback needs its own copy, since the query's result ends with this method.
    const MemberRow row = *member;
    b.callBack = [this, row](UiButton&) {
        // Dividing by 2.0 keeps the fraction if the default time is a whole number: 375 would give
        // 187.5.
        platform::SceneOptions options{"crossFade", helperLib_.defaultTransitionTime / 2.0, {{"item", rowParams(row)}}};
        helperLib_.validateComposerTransition(options);
        sys_.scenes().gotoScene("screens.displayMember", std::move(options));
    };
    uiWidget_.createButton(std::move(b))->name = "item.member";
    return y + side + uiLib_.ySpace;
}

}  // namespace valdoria

/*
 * Edits star ratings in memory and writes them to the preference store in one go. onCreateData
 * copies the stored ratings into guideButtonTable and subThematicTable, renderItem draws a row per
 * record, and a touch on its stars changes that record, so a rebuild of the UI shows the current
 * state. beforeLeaving hands over to saveUserPref, which stores the ratings, logs the profile and
 * saves. The travel party takes another path: it has no field here and goes into the store at the
 * tap. openGroup picks the theme whose categories fill the second page.
 */
#include "app/screens/userPref.h"

#include "app/Guide.h"
#include "app/icons/IconSheet.h"
#include "app/libs/StarRating.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/localization/icons.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

// The key itself is stored, not its translated text, so the choice does not depend on the
// language. The first entry is the one shown when nothing usable is stored.
constexpr const char* kParties[] = {"userPref.withFamily", "userPref.inCouple", "userPref.withFriends",
                                    "userPref.inBusinessTrip"};
constexpr const char* kRingOff = "icons/app/radioOff.png";
constexpr const char* kRingOn = "icons/app/radioOn.png";

// A missing store or a value that is not a number reads as 0, and numbers are forced into the
// range of the stars: 9 becomes 5 and -2 becomes 0.
int storedRating(const PropertyMgr* prefs, const std::string& key) {
    json v = prefs ? prefs->get(key, 0) : json(0);
    return v.is_number() ? std::clamp(v.get<int>(), 0, 5) : 0;
}

ScreenTraits userPrefTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"crossFade", std::nullopt, true};
    return traits;
}

}  // namespace

UserPref::UserPref(Guide& guide) : Screen(guide, userPrefTraits()) {}

UserPref::~UserPref() { flushIconSheet(); }

std::vector<PrefRecord> UserPref::themeTable() {
    return {
        {"home.events", "eventFestival", "events"}, {"home.sportNature", "sportNature", "n"},
        {"home.visitePatrimoine", "visitCultural", "v"}, {"home.agrotourism", "agrotourism", "a"},
        {"home.restaurant", "restaurant", "r"}, {"home.hotel", "accomodation", "h"},
        {"home.interactCircuit", "iCircuit", ""}, {"home.store", "storex", ""},
    };
}

// The groups z, s and m belong to no theme of themeTable, so they cannot be opened here, yet their
// ratings are loaded, logged and stored like the others. The order of the groups is the order of
// profileText, and the order of the codes is that of the rows.
const std::vector<std::pair<std::string, std::vector<std::string>>>& UserPref::groupTable() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"events", {"k10", "k11", "k12", "k13", "k14", "k15", "k16", "k17", "k18", "k19", "k20", "k21", "k22", "k23", "k24"}},
        {"n", {"n10", "n11", "n12", "n13", "n14", "n15", "n16", "n17", "n18", "n19", "n20", "n21", "n22", "n23", "n25",
               "n26", "n28"}},
        {"v", {"v10", "v11", "v12", "v13", "v14", "v15", "v16", "v17", "v18"}},
        {"a", {"a10", "a11", "a12", "a13", "a14", "a15", "a16", "a17", "a18", "a19", "a20", "a21", "a22"}},
        {"r", {"q10", "q11", "q12", "q13", "q14", "q16", "q17", "q18", "q19", "q20", "q21", "q22", "q23", "q24", "q25",
               "q26", "q37", "q38", "q39", "q30"}},
        {"h", {"h10", "h11", "h12", "h13", "h14", "h15", "h16", "h17", "h18"}},
        {"z", {"z10", "z11", "z12", "z14"}},
        {"s", {"s10", "s11", "s12", "s13", "s14"}},
        {"m", {"m17", "m18"}},
    };
    return groups;
}

void UserPref::onCreateData(const json&) {
    const PropertyMgr* prefs = guide().gMainParams.userPrefProps.get();
    guideButtonTable = themeTable();
    for (PrefRecord& theme : guideButtonTable) theme.rating = storedRating(prefs, theme.name);
    // Emptied first, as the loop appends: a second call would otherwise list each code twice.
    subThematicTable.clear();
    for (const auto& [group, codes] : groupTable()) {
        std::vector<PrefRecord>& records = subThematicTable[group];
        for (const std::string& code : codes) records.push_back({code, code, "", storedRating(prefs, code)});
    }
    displayPage = 1;
}

void UserPref::onReleaseUI() {
    ratings_.clear();
    page1_ = page2_ = nullptr;
    Screen::onReleaseUI();
}

double UserPref::pageWidth() const { return landscape ? guide().uiLib->screenW / 2 : guide().uiLib->screenW; }

void UserPref::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    UiLib::BackgroundParams background;
    background.group = &group;
    ui.displayImgBackground(background);
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.backButtonImg = "closeScreen";
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);
    ratings_.clear();
    // Turned, both pages stand side by side: there is no second page to return from.
    if (landscape) displayPage = 1;
    // Both groups must exist before the pages are built, since the two build steps empty them
    // without a null check.
    page1_ = guide().sys().display().newGroup(&group);
    page2_ = guide().sys().display().newGroup(&group);
    onBuildScreen1();
    onBuildScreen2(false);
}

void UserPref::onBuildScreen1() {
    UiLib& ui = *guide().uiLib;
    platform::Display& display = guide().sys().display();
    page1_->removeAll();
    const double width = pageWidth();
    page1_->x = !landscape && displayPage == 2 ? -ui.screenW : 0;
    UiLib::TitleParams title;
    title.group = page1_;
    title.title = StrLib::utf8Upper(text("userPref.introButton"));
    title.width = width;
    ui.displayTitle(title);

    const double top = ui.viewY;
    PropertyMgr& props = *guide().appProps;
    // Once the button has stored the key, onBuildUI comes through here again and goes on to the
    // full page. The key is saved at once and does not wait for the ratings, which are stored on
    // leaving.
    if (props.get(kCustomizedKey).is_null()) {
        // The first visit explains the profile; nothing else shows until it is acknowledged.
        double y = ui.displayStdTextAsParagraph(page1_, text("account.whyCustomize"), ui.xMargin, top + ui.yMargin,
                                                width - 2 * ui.xMargin, ui.fontText, ui.fontNormalSize);
        UiButtonParams ok;
        ok.group = page1_;
        // At most the width inside the margins: with a width of 320, margins of 10 and a ratio of
        // 1 this is min(300, 200) = 200, and the button starts at 60.
        ok.w = std::min(width - 2 * ui.xMargin, 200 * ui.sizeRatio);
        ok.h = ui.hButton;
        ok.x = (width - ok.w) / 2;
        ok.y = y + 2 * ui.ySpace;
        ok.text = text("app.ok");
        ok.fontSize = ui.fontButtonSize;
        guide().uiWidget->useButtonColours(ok);
        ok.callBack = [this](UiButton&) {
            guide().appProps->set(kCustomizedKey, 1);
            guide().appProps->save();
            onBuildUI();
        };
        guide().uiWidget->createButton(std::move(ok))->name = "userPref.ok";
        return;
    }

    platform::ScrollViewOptions o;
    o.top = top;
    o.width = width;
    o.height = display.contentHeight() - top;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(page1_, o);
    platform::Group* content = view->content();
    double y = 0;
    // Draws a heading strip at y and moves y below it. The text is created first because centring
    // needs its height: 18 in a strip of 30 puts it 6 down.
    auto band = [&](const std::string& key) {
        platform::Rect* r = display.newRect(content, 0, y, width, ui.rowHeightSmall);
        r->anchorX = r->anchorY = 0;
        r->setFillColor(ui.colorBottomBar);
        platform::Text* t = ui.newTextBlock(content, text(key), ui.xMargin, y, width - 2 * ui.xMargin, ui.fontTitle,
                                            ui.fontNormalSize, ui.textBottomBar);
        t->y = y + (ui.rowHeightSmall - t->height()) / 2;
        y += ui.rowHeightSmall;
    };
    band("userPref.youAre");
    const PropertyMgr* prefs = guide().gMainParams.userPrefProps.get();
    // The fallback only decides which radio is lit; the party is written to the store in the tap
    // callback below.
    json party = prefs ? prefs->get(kPartyKey, kParties[0]) : json(kParties[0]);
    const std::string chosen = party.is_string() ? party.get<std::string>() : kParties[0];
    // Shared, because each callback is made while the list is still growing. A copy taken at that
    // moment would lack the radios added later, and a tap on the first one could not clear the
    // others.
    auto radios = std::make_shared<std::vector<UiButton*>>();
    for (const char* key : kParties) {
        UiButtonParams b;
        b.group = content;
        b.scrollParent = view;
        b.y = y;
        b.w = width;
        b.h = kRadioRow * ui.sizeRatio;
        b.align = "left";
        b.text = text(key);
        b.fontSize = ui.fontNormalSize;
        b.textX = 12 * ui.sizeRatio;
        b.rcBkColor = ui.backTileColor;
        b.rcSelBkColor = ui.backTileColor;
        b.textColor = ui.radioCheckColorButton;
        b.textSelColor = ui.radioCheckColorButton;
        b.iconNormal = kRingOff;
        b.iconOver = kRingOn;
        b.iconW = b.iconH = 24 * ui.sizeRatio;
        b.iconOffsetX = 12 * ui.sizeRatio;
        b.iconColor = ui.radioCheckColorButton;
        std::string value = key;
        b.callBack = [this, radios, value](UiButton& tapped) {
            for (UiButton* r : *radios) r->select(false);
            tapped.select(true);
            if (auto* store = guide().gMainParams.userPrefProps.get()) store->set(kPartyKey, value);
        };
        UiButton* radio = guide().uiWidget->createButton(std::move(b));
        radio->name = std::string("userPref.party.") + key;
        radio->select(value == chosen);
        radios->push_back(radio);
        y += kRadioRow * ui.sizeRatio;
    }
    band("userPref.title");
    for (std::size_t i = 0; i < guideButtonTable.size(); ++i) {
        PrefRecord& theme = guideButtonTable[i];
        y = renderItem(*content, view, theme, y, width, ui.AppImageSheet, ui.AppImageSheetRef, !theme.catId.empty(), i);
    }
}

// Shows the categories of the theme at displaySubThematic, which outlives a rebuild, so the same
// theme comes back after a turn. With no theme chosen yet the page stays empty. The rows use
// categorySheet_, so openGroup loads that before it calls this.
void UserPref::onBuildScreen2(bool slide) {
    UiLib& ui = *guide().uiLib;
    platform::Display& display = guide().sys().display();
    page2_->removeAll();
    const double width = pageWidth();
    if (landscape) {
        page2_->x = width;
    } else {
        page2_->x = displayPage == 1 ? ui.screenW : 0;
    }
    if (!displaySubThematic) return;
    const PrefRecord& theme = guideButtonTable[*displaySubThematic];
    platform::ScrollViewOptions o;
    o.top = ui.viewY;
    o.width = width;
    o.height = display.contentHeight() - ui.viewY;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(page2_, o);
    view->name = "userPref.codes";
    double y = 0;
    for (PrefRecord& code : subThematicTable[theme.catId]) {
        y = renderItem(*view->content(), view, code, y, width, categorySheet_, categorySheetRef_, false, 0);
    }
    if (landscape) ui.displayLandscapeSeparatorBar(page2_, 0);
    // displayPage is already 2 here, which put the page at 0 above, so both pages are set back to
    // their starting places. With a width of 320 the second then runs from 320 to 0 and the first
    // from 0 to -320.
    if (slide && !landscape) {
        page2_->x = ui.screenW;
        page1_->x = 0;
        slidePages(-ui.screenW, 0);
    }
}

void UserPref::slidePages(double page1X, double page2X) {
    for (auto [page, x] : {std::pair{page1_, page1X}, std::pair{page2_, page2X}}) {
        platform::TweenParams t;
        t.x = x;
        t.timeMs = kSlideMs;
        t.easing = platform::Easing::OutExpo;
        t.tag = kSceneName;
        guide().sys().transitions().to(page, t);
    }
}

// Draws one row at y and returns the y of the next, so the callers can stack rows by passing the
// result on. A missing sheet leaves out the icon but keeps its space, so labels stay aligned.
double UserPref::renderItem(platform::Group& parent, platform::ScrollView* view, PrefRecord& record, double y,
                            double width, const std::shared_ptr<platform::ImageSheet>& sheet, const IconSheet* ref,
                            bool customise, std::size_t position) {
    UiLib& ui = *guide().uiLib;
    platform::Display& display = guide().sys().display();
    const double r = ui.sizeRatio, icon = kIconSize * r, x = ui.xMargin;
    std::string frame = record.icon;
    // Only the app's own sheet is addressed by record.icon. For a category sheet the frame is
    // looked up by code, and the code itself serves when the lookup has no answer.
    if (ref != ui.AppImageSheetRef) frame = Icons::getThematic(record.name).value_or(record.name);
    if (sheet && ref) {
        if (platform::Image* img = ui.newSheetIcon(&parent, sheet, ref, frame, icon, icon)) {
            img->x = x + icon / 2;
            img->y = y + ui.ySpace + icon / 2;
            img->setFillColor(ui.tileTextIconColor);
        }
    }
    // Space left for the label. With a width of 320, margins of 10 and an icon of 40 this is 240;
    // a button of 100 cuts it to 140, so the label, starting at 60, ends at 200, one margin before
    // the button at 210.
    double room = width - x - icon - 3 * ui.xMargin;
    if (customise) {
        UiButtonParams b;
        b.group = &parent;
        b.scrollParent = view;
        b.w = 100 * r;
        b.h = icon;
        b.x = width - ui.xMargin - b.w;
        b.y = y + ui.ySpace;
        b.text = text("account.customMore");
        b.fontSize = ui.fontSmallSize;
        b.rcBkColor = platform::Color{0, 0, 0, 0};
        b.rcSelBkColor = platform::Color{0, 0, 0, 0.2};
        b.textColor = ui.accentTextColor;
        b.textSelColor = ui.accentTextColorSelected;
        b.callBack = [this, position](UiButton&) { openGroup(position); };
        guide().uiWidget->createButton(std::move(b))->name = "userPref.customise." + record.name;
        room -= b.w;
    }
    platform::Text* label = ui.newTextLine(&parent, StrLib::utf8Upper(text(record.name)), x + icon + ui.xMargin,
                                           y + ui.ySpace, ui.fontTitle, ui.fontNormalSize, ui.stdDisplayText);
    StrLib::formatTextEllipsis(*label, room);
    StarRatingParams stars;
    stars.group = &parent;
    stars.scrollGroup = view;
    stars.x = x + icon + ui.xMargin;
    stars.y = label->y + label->height() + 2 * r;
    stars.ratingStr = "userPref.";
    if (record.rating > 0) stars.rating = record.rating;
    // Points into guideButtonTable or a vector of subThematicTable, so neither may be resized or
    // refilled while these stars can be touched. The callback changes memory only; the store gets
    // the value in saveUserPref.
    PrefRecord* target = &record;
    stars.callback = [target](int level, const json&) { target->rating = level; };
    auto made = guide().uiWidget->createStarRating(std::move(stars));
    for (int i = 0; i < StarRating::kStars; ++i) {
        if (made.first->stars[i]) made.first->stars[i]->name = "userPref.star." + record.name + "." + std::to_string(i + 1);
    }
    // The screen owns the star widgets through ratings_, which buildUI and onReleaseUI empty.
    ratings_.push_back(std::move(made.first));
    const double pitch = kRowPitch * r;
    // The line is the last unit of the row: at a ratio of 1 a row from 0 has it at 79, and the
    // next row starts at 80.
    platform::Rect* line = display.newRect(&parent, x, y + pitch - 1, width - 2 * x, 1);
    line->anchorX = line->anchorY = 0;
    line->setFillColor(ui.separatorListViewColor);
    return y + pitch;
}

// Positions past the table are refused, and so are themes without categories, here 6 and 7. The
// theme and its icon sheet are set before the page is built because onBuildScreen2 reads both.
void UserPref::openGroup(std::size_t themePosition) {
    if (themePosition >= guideButtonTable.size() || guideButtonTable[themePosition].catId.empty()) return;
    displaySubThematic = themePosition;
    setCurrentIconSheet(guideButtonTable[themePosition].catId);
    if (!landscape) displayPage = 2;
    onBuildScreen2(true);
}

// The previous sheet is let go first, so one category sheet at most is held. When forTheme finds
// nothing both members stay null and the rows are drawn without icons.
void UserPref::setCurrentIconSheet(const std::string& catId) {
    flushIconSheet();
    categorySheetRef_ = IconSheet::forTheme(catId);
    if (categorySheetRef_) {
        categorySheet_ = guide().sys().display().newImageSheet(categorySheetRef_->imageFile(),
                                                               platform::BaseDir::Resource,
                                                               categorySheetRef_->getSheet());
    }
}

void UserPref::flushIconSheet() {
    categorySheet_.reset();
    categorySheetRef_ = nullptr;
}

// displaySubThematic is kept, so a later turn to landscape still shows the categories of that
// theme in the right half.
bool UserPref::backOnePage() {
    if (landscape || displayPage != 2) return false;
    displayPage = 1;
    slidePages(0, guide().uiLib->screenW);
    return true;
}

void UserPref::beforeLeaving() { saveUserPref(); }

std::string UserPref::profileText() const {
    std::string out;
    for (const PrefRecord& theme : guideButtonTable) out += theme.name + ":" + std::to_string(theme.rating) + ",";
    // Goes by groupTable because the map would sort the groups by key, with "a" ahead of "events".
    // Each record adds text such as "n10:3,"; the party, if stored as text, follows the last
    // comma.
    for (const auto& [group, codes] : groupTable()) {
        auto it = subThematicTable.find(group);
        if (it == subThematicTable.end()) continue;
        for (const PrefRecord& code : it->second) out += code.name + ":" + std::to_string(code.rating) + ",";
    }
    const PropertyMgr* prefs = guide().gMainParams.userPrefProps.get();
    json party = prefs ? prefs->get(kPartyKey) : json();
    if (party.is_string()) out += party.get<std::string>();
    return out;
}

// Without a store nothing is logged either. Ratings of 0 are written too, so a theme whose stars
// were taken back loses its old value. The save comes last and also covers a party set by a tap.
void UserPref::saveUserPref() {
    PropertyMgr* prefs = guide().gMainParams.userPrefProps.get();
    if (!prefs) return;
    for (const PrefRecord& theme : guideButtonTable) prefs->set(theme.name, theme.rating);
    for (const auto& [group, codes] : subThematicTable) {
        for (const PrefRecord& code : codes) prefs->set(code.name, code.rating);
    }
    guide().statistics->logUserPref(profileText());
    prefs->save();
}

}  // namespace valdoria

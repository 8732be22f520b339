/*
 * Shows a place's reviews, takes a new review and takes an error report, on three pages under one
 * tab bar. Requests go out through the shared Cloud object, which leaves its results in optional
 * state fields. An interval timer, running while the screen is shown, reads and resets those
 * fields and rebuilds the page concerned. A page is redrawn as a fresh group in the old one's
 * place. The review page's two text fields are native and lie outside the groups, so they are
 * hidden, shown and removed by hand.
 */
#include "app/screens/ratePOI.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/Guide.h"
#include "app/libs/StarRating.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/screens/myAccount.h"
#include "platform/native/NativeUI.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

// The order is the page order: index i is page i + 1, and the same key serves as tab label and
// page title.
constexpr const char* kTabKeys[3] = {"rateCommentsTitle", "rateAdviceTitle", "poi.errors"};
constexpr const char* kTickOff = "icons/app/checkOff.png";
constexpr const char* kTickOn = "icons/app/checkOn.png";
constexpr const char* kArrow = "icons/app/arrow.png";
constexpr double kDimmed = 0.2;

std::string textOf(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Splits at commas: "overall:4,view:3" gives two parts. An empty string gives none, and a comma at
// the very end adds no empty part.
std::vector<std::string> splitParts(const std::string& criteria) {
    std::vector<std::string> parts;
    std::stringstream in(criteria);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

// A coordinate as decimal text: up to 14 significant digits, no trailing zeros.
std::string decimalText(double v) {
    char buf[32];
    // The longest result, with sign, point and exponent, is well under 32 characters, so nothing
    // is cut off. 48.850 comes out as "48.85".
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

ScreenTraits ratePoiTraits() {
    ScreenTraits traits;
    // Rebuilt at each show after a hide: a log-in on the account screen turns the review tab into the form.
    traits.rebuild = RebuildAtShow::Hidden;
    // The cross-fade stays even with quick transitions.
    traits.back = BackStepStyle{"crossFade", RatePOI::kBackMs, false};
    return traits;
}

}  // namespace

// The width of one level's bar, weighted by the level: 4 reviews of which 2 gave level 5, with
// full = 200, give 2 * 5 / 4 * 200 / 5 = 100. The five widths add up to average * full / 5. The
// check on n avoids a division by zero.
double ReviewSummary::filledWidth(int level, double full) const {
    if (n == 0 || level < 1 || level > 5) return 0;
    return (static_cast<double>(count[level - 1]) * level / n) * full / 5;
}

RatePOI::RatePOI(Guide& guide) : Screen(guide, ratePoiTraits()) {}

// The native fields are in no display group, so they would stay on the screen if the object went
// without removing them.
RatePOI::~RatePOI() { removeFields(); }

// Reads the level from the last character alone: "overall:4" gives 4, while "overall:0", "overall"
// and an empty part give nothing.
std::optional<int> RatePOI::partRating(const std::string& part) {
    if (part.empty()) return std::nullopt;
    const char last = part.back();
    if (last < '1' || last > '5') return std::nullopt;
    return last - '0';
}

// n counts the entries of the array, including those without a rating, and the average divides by
// it: ratings of 5 and 4 plus one unrated review give 9 / 3 = 3. Anything but an array gives an
// empty summary.
ReviewSummary RatePOI::summarize(const json& comments) {
    ReviewSummary s;
    if (!comments.is_array()) return s;
    int total = 0;
    for (const json& comment : comments) {
        ++s.n;
        if (!comment.is_object()) continue;
        for (const std::string& part : splitParts(textOf(comment, "criteria"))) {
            if (auto level = partRating(part)) {
                ++s.count[*level - 1];
                total += *level;
            }
        }
    }
    s.average = s.n ? static_cast<double>(total) / s.n : 0;
    return s;
}

// ---- lifecycle

void RatePOI::onCreateData(const json& createParams) {
    itemId = textParam(createParams, "itemId");
    if (itemId.empty() && createParams.is_object() && createParams.contains("itemId")) {
        // An id that is not a string is taken as its JSON text, so the number 123 becomes "123".
        itemId = createParams["itemId"].dump();
    }
    currentComments.reset();
    ratingOverall.reset();
    commentsCreated = false;
    errorTicks = {};
    Cloud& cloud = *guide().cloud;
    // The reset comes before the request; in the other order it could wipe the state of the
    // request just started.
    cloud.resetNotification();
    cloud.getComments(itemId);
    displayPage = 1;
}

void RatePOI::didShow() {
    // The handle is kept so that willHide() and beforeLeaving() can stop the timer, whose callback
    // uses this screen.
    poll_ = guide().sys().loop().setInterval(kPollMs, [this] { onCloudNotification(); });
}

void RatePOI::willHide() {
    poll_.cancel();
    // Native fields float above every scene.
    if (title_) title_->isVisible = false;
    if (info_) info_->isVisible = false;
}

void RatePOI::beforeLeaving() {
    poll_.cancel();
    guide().sys().native().setKeyboardFocus(nullptr);
}

// The tab and submit pointers refer to buttons that go with the groups, so they are cleared here;
// the builders and onSetSubmitButton() test for null.
void RatePOI::onReleaseUI() {
    removeFields();
    stars_.reset();
    pages_ = {};
    tabs_ = {};
    submit_ = errorSubmit_ = nullptr;
    Screen::onReleaseUI();
}

void RatePOI::removeFields() {
    if (title_) title_->removeSelf();
    if (info_) info_->removeSelf();
    title_ = {};
    info_ = {};
}

// The fields do not move with their page group when it is parked off screen, so their visibility
// has to follow the chosen tab.
void RatePOI::showFields() {
    const bool shown = displayPage == 2;
    if (title_) title_->isVisible = shown;
    if (info_) info_->isVisible = shown;
}

// ---- build

void RatePOI::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.backButtonImg = "closeScreen";
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);
    ui.displayBottomBar({&group, std::nullopt, std::nullopt});
    // Empty groups that hold the three places below the tab buttons added later; each builder then
    // replaces its own through newPage().
    for (int page = 1; page <= 3; ++page) pages_[page - 1] = guide().sys().display().newGroup(&group);
    onBuildScreen1();
    onBuildScreen2();
    onBuildScreen3();

    const double w = ui.screenW / 3, top = guide().sys().display().contentHeight() - ui.bottomBar;
    for (int i = 0; i < 3; ++i) {
        UiButtonParams b;
        b.group = &group;
        b.x = i * w;
        b.y = top;
        b.w = w;
        b.h = ui.bottomBar;
        b.text = text(kTabKeys[i]);
        b.fontSize = ui.fontSmallSize;
        b.rcBkColor = ui.colorBottomBar;
        b.rcSelBkColor = ui.colorBottomBar;
        b.textColor = ui.textBottomBar;
        b.textSelColor = ui.bottomBarSelectText;
        b.selectionType = "underline";
        // The colour the home screen's tabs mark their choice with, which reads on the bar in both schemes.
        b.underlineColor = ui.bottomBarSelectText;
        b.callBack = [this, i](UiButton&) { selectTab(i + 1); };
        tabs_[i] = guide().uiWidget->createButton(std::move(b));
        tabs_[i]->name = std::string("ratePOI.tab.") + kTabKeys[i];
        // Restores the mark after a rebuild, since displayPage outlives the UI.
        tabs_[i]->select(displayPage == i + 1);
    }
}

// Switching does not rebuild anything: the chosen page moves to x = 0 and the others wait one
// screen width to the right, with their scroll positions and ticks as they were.
void RatePOI::selectTab(int page) {
    displayPage = page;
    const double w = guide().uiLib->screenW;
    for (int i = 0; i < 3; ++i) {
        if (tabs_[i]) tabs_[i]->select(i + 1 == page);
        if (pages_[i]) pages_[i]->x = i + 1 == page ? 0 : w;
    }
    if (page == 1) guide().sys().native().setKeyboardFocus(nullptr);
    showFields();
}

// Gives an empty group for a page and drops the old one with all it held, so callers must forget
// their pointers into it first. Returns null when there is no scene to draw in, and the builders
// then stop.
platform::Group* RatePOI::newPage(int page) {
    // A reference into pages_, so the assignment below also updates the array.
    platform::Group*& slot = pages_[page - 1];
    if (!sceneGroup) return nullptr;
    platform::Group* fresh = guide().sys().display().newGroup(sceneGroup);
    if (slot) {
        // Keeps the page's place under the tab bar.
        sceneGroup->insertExisting(sceneGroup->indexOf(slot), fresh);
        // Removed after the insertion, because its index is needed to place the new group.
        slot->removeSelf();
    }
    slot = fresh;
    // A page rebuilt by the poll while another tab is open must stay off screen.
    fresh->x = displayPage == page ? 0 : guide().uiLib->screenW;
    return fresh;
}

// Returns the y at which the page's content can start; without a title object that is the top of
// the view plus a margin.
double RatePOI::drawPageTitle(platform::Group& page, const std::string& key) {
    UiLib& ui = *guide().uiLib;
    UiLib::TitleParams t;
    t.group = &page;
    t.title = text(key);
    t.upper = true;
    platform::Text* title = ui.displayTitle(t);
    return title ? title->y + title->height() + ui.ySpace : ui.viewY + ui.yMargin;
}

void RatePOI::drawSpinner(platform::Group& page, const std::string& key) {
    UiLib& ui = *guide().uiLib;
    ui.displayProgressWaiting(&page, ui.screenW / 2, ui.screenHh, ui.screenW - 2 * ui.xMargin, text(key));
}

// Picks one of three views: a spinner while the request runs, the reviews if there are some, or
// else the empty state, which also covers a request that brought nothing.
void RatePOI::onBuildScreen1() {
    platform::Group* page = newPage(1);
    if (!page) return;
    const double top = drawPageTitle(*page, kTabKeys[0]);
    const auto state = guide().cloud->getCommentsState;
    if (state && *state == CloudState::kRunning) {
        drawSpinner(*page, "rateGetComments");
    } else if (currentComments && currentComments->is_array() && !currentComments->empty()) {
        drawComments(*page, top);
    } else {
        drawEmptyState(*page);
    }
}

void RatePOI::drawEmptyState(platform::Group& page) {
    UiLib& ui = *guide().uiLib;
    platform::Display& display = guide().sys().display();
    // Arrow and text share one group, so a single transition moves both.
    platform::Group* moving = display.newGroup(&page);
    const double size = kArrowSize * ui.sizeRatio;
    const double bottom = display.contentHeight() - ui.bottomBar;
    platform::Image* arrow = display.newImageRect(moving, kArrow, platform::BaseDir::Resource, size, size);
    if (arrow) {
        arrow->x = ui.screenW / 2;
        // The arrow's lower edge touches the tab bar, and the text below is anchored by its bottom
        // one space above the arrow.
        arrow->y = bottom - size / 2;
        arrow->setFillColor(ui.accentTextColor);
    }
    platform::TextOptions o;
    o.text = text("rateNoComments");
    o.font = ui.fontText;
    o.fontSize = ui.fontNormalSize;
    o.width = ui.screenW - 2 * ui.xMargin;
    o.align = platform::TextAlign::Center;
    platform::Text* none = display.newText(moving, o);
    none->anchorX = 0.5;
    none->anchorY = 1;
    none->x = ui.screenW / 2;
    none->y = bottom - size - ui.ySpace;
    none->setFillColor(ui.accentTextColor);
    platform::TweenParams slide;
    // The tween runs from this position to the group's own, so it slides in from the left and ends
    // in place.
    slide.x = -ui.screenW;
    slide.delayMs = 300;
    slide.timeMs = 1000;
    slide.easing = platform::Easing::OutExpo;
    slide.tag = kSceneName;
    guide().sys().transitions().from(moving, slide);
}

// Draws from top to bottom with y as a running position: the count, the average as stars, one bar
// per level, then a card for each review. Expects currentComments to be a filled array, which
// onBuildScreen1() checks.
void RatePOI::drawComments(platform::Group& page, double top) {
    UiLib& ui = *guide().uiLib;
    platform::Display& display = guide().sys().display();
    const double r = ui.sizeRatio, bottom = display.contentHeight() - ui.bottomBar;
    platform::ScrollViewOptions o;
    o.left = 0;
    o.top = top;
    o.width = ui.screenW;
    o.height = bottom - top;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(&page, o);
    platform::Group* content = view->content();
    const ReviewSummary s = summarize(*currentComments);
    const double width = ui.screenW - 2 * ui.xMargin;

    auto centred = [&](const std::string& what, const std::string& font, double size, double y) {
        platform::TextOptions t;
        t.text = what;
        t.font = font;
        t.fontSize = size;
        t.width = width;
        t.align = platform::TextAlign::Center;
        platform::Text* shown = display.newText(content, t);
        shown->anchorX = shown->anchorY = 0;
        shown->x = ui.xMargin;
        shown->y = y;
        shown->setFillColor(ui.stdDisplayText);
        return shown;
    };
    double y = ui.ySpace;
    platform::Text* header = centred(std::to_string(s.n) + " " + text("rateComment"), ui.fontTitle, ui.fontTitleSize, y);
    header->name = "ratePOI.count";
    y += header->height() + ui.ySpace;

    const double star = 28 * r;
    for (int i = 1; i <= 5; ++i) {
        platform::Image* icon = ui.newSheetIcon(content, ui.AppImageSheet, ui.AppImageSheetRef, "rateItem", star, star);
        if (!icon) continue;
        // Star 3 sits at the centre: at ratio 1 the step is 32, so the five lie at -64, -32, 0, 32
        // and 64 from it.
        icon->x = ui.screenW / 2 + (i - 3) * (star + 4 * r);
        icon->y = y + star / 2;
        icon->setFillColor(ui.accentTextColor);
        // A star lights only when the average reaches it: 3.6 lights three and leaves the fourth
        // dim.
        icon->alpha = s.average < i ? kDimmed : 1;
        icon->name = "ratePOI.summaryStar" + std::to_string(i);
    }
    y += star + ui.ySpace;

    const double full = std::floor(kBarWidth * r + 0.5), barH = 10 * r;
    // Shifted right of the centre to make room for the level labels, which end 8 units (times the
    // ratio) before the bar.
    const double barX = ui.screenW / 2 - full / 2 + 40 * r;
    for (int level = 5; level >= 1; --level) {
        platform::TextOptions t;
        t.text = text("rateComments." + std::to_string(level));
        t.font = ui.fontText;
        t.fontSize = ui.fontSmallSize;
        t.width = barX - 8 * r;
        t.align = platform::TextAlign::Right;
        platform::Text* label = display.newText(content, t);
        label->anchorX = label->anchorY = 0;
        label->x = 0;
        label->y = y;
        label->setFillColor(ui.stdDisplayText);
        const double filled = s.filledWidth(level, full);
        const double barY = y + (label->height() - barH) / 2;
        // A level without votes gets no filled part, and the empty part drawn next then covers the
        // whole bar.
        if (filled > 0) {
            platform::Rect* f = display.newRect(content, barX, barY, filled, barH);
            f->anchorX = f->anchorY = 0;
            f->setFillColor(ui.accentTextColor);
            f->name = "ratePOI.bar" + std::to_string(level);
        }
        // Starts where the filled part ends, so the two together are always full wide.
        platform::Rect* rest = display.newRect(content, barX + filled, barY, full - filled, barH);
        rest->anchorX = rest->anchorY = 0;
        rest->setFillColor(ui.commentEmptyBkColor);
        y += std::max(label->height(), barH) + 4 * r;
    }
    y += 2 * ui.ySpace;

    for (const json& comment : *currentComments) {
        // Such an entry is counted in the header above but has no card.
        if (!comment.is_object()) continue;
        const double cardTop = y;
        platform::Group* card = display.newGroup(content);
        // Created before the texts so that it lies behind them, with a height of 1 until the
        // card's real height is known.
        platform::Rect* bk = display.newRect(card, ui.xMargin, cardTop, width, 1);
        bk->anchorX = bk->anchorY = 0;
        bk->setFillColor(ui.commentBkColor);
        y += ui.ySpace;
        const double inner = width - 2 * ui.xMargin, x = 2 * ui.xMargin;
        platform::Text* title =
            ui.newTextLine(card, textOf(comment, "title"), x, y, ui.fontTitleBold, ui.fontNormalSize, ui.stdDisplayText);
        StrLib::formatTextEllipsis(*title, inner);
        y += std::max(title->height(), ui.fontNormalSize) + ui.ySpace / 2;
        std::string author;
        if (auto user = comment.find("User"); user != comment.end() && user->is_object()) author = textOf(*user, "fullName");
        const std::string date = guide().dateLib->getFormatedDate(textOf(comment, "createdAt"), true);
        // Each part with a rating gets its own row of five stars, with the date and author beside
        // it; parts without one take no space.
        for (const std::string& part : splitParts(textOf(comment, "criteria"))) {
            auto level = partRating(part);
            if (!level) continue;
            const double small = 14 * r;
            for (int i = 1; i <= 5; ++i) {
                platform::Image* icon =
                    ui.newSheetIcon(card, ui.AppImageSheet, ui.AppImageSheetRef, "rateItem", small, small);
                if (!icon) continue;
                // Half a step in from the left for the first star: at ratio 1 the step is 16, so
                // the centres are at x + 8, x + 24 and so on.
                icon->x = x + (i - 0.5) * (small + 2 * r);
                icon->y = y + small / 2;
                icon->setFillColor(ui.accentTextColor);
                icon->alpha = i <= *level ? 1 : kDimmed;
            }
            platform::Text* when = ui.newTextLine(card, date + (author.empty() ? "" : " - " + author),
                                                  x + 5 * (small + 2 * r) + 6 * r, y, ui.fontText, ui.fontSmallSize,
                                                  ui.infoTextLightColor);
            y += std::max(small, when->height()) + ui.ySpace / 2;
        }
        const std::string info = textOf(comment, "info");
        if (!info.empty()) {
            platform::Text* body =
                ui.newTextBlock(card, info, x, y, inner, ui.fontText, ui.fontSmallSize + 1, ui.stdDisplayText);
            y += body->height();
        }
        y += ui.ySpace;
        // Only now is the card's height known, since the title, the star rows and the text each
        // added their own.
        bk->setHeight(y - cardTop);
        y += ui.ySpace;
    }
}

UiButton* RatePOI::addSubmit(platform::Group& parent, platform::ScrollView* scroll, double y,
                             std::function<void()> onTap) {
    UiLib& ui = *guide().uiLib;
    UiButtonParams b;
    b.group = &parent;
    b.scrollParent = scroll;
    // At most 240 times the size ratio, and narrower where the screen with its margins has less
    // room.
    b.w = std::min(ui.screenW - 2 * ui.xMargin, 240 * ui.sizeRatio);
    b.h = ui.hButton;
    b.x = (ui.screenW - b.w) / 2;
    b.y = y;
    b.text = text("app.submit");
    b.fontSize = ui.fontButtonSize;
    guide().uiWidget->useButtonColours(b);
    b.callBack = [this, onTap = std::move(onTap)](UiButton& button) {
        // The widget may still report a tap on a disabled button, and a tap may come after the
        // screen has ended, so both are checked here.
        if (!button.isDisable && !ended()) onTap();
    };
    UiButton* button = guide().uiWidget->createButton(std::move(b));
    button->name = "app.submit";
    return button;
}

// Shows one of four views: a log-in prompt, a spinner, the thanks, or the form. Fields, stars and
// the submit pointer are dropped first, because the views without a form return early and must not
// leave any of them behind.
void RatePOI::onBuildScreen2() {
    removeFields();
    stars_.reset();
    submit_ = nullptr;
    platform::Group* page = newPage(2);
    if (!page) return;
    UiLib& ui = *guide().uiLib;
    platform::Display& display = guide().sys().display();
    Cloud& cloud = *guide().cloud;
    double y = drawPageTitle(*page, kTabKeys[1]);
    const double width = ui.screenW - 2 * ui.xMargin;
    auto centredText = [&](const std::string& key) {
        platform::TextOptions t;
        t.text = text(key);
        t.font = ui.fontText;
        t.fontSize = ui.fontNormalSize;
        t.width = width;
        t.align = platform::TextAlign::Center;
        platform::Text* shown = display.newText(page, t);
        shown->anchorX = shown->anchorY = 0;
        shown->x = ui.xMargin;
        shown->y = y + 2 * ui.ySpace;
        shown->setFillColor(ui.stdDisplayText);
        return shown;
    };
    if (!cloud.isQuickLogIn()) {
        platform::Text* why = centredText("account.ratingConnected");
        UiButtonParams b;
        b.group = page;
        b.w = std::min(width, 240 * ui.sizeRatio);
        b.h = ui.hButton;
        b.x = (ui.screenW - b.w) / 2;
        b.y = why->y + why->height() + 2 * ui.ySpace;
        b.text = text("account.logIn");
        b.fontSize = ui.fontButtonSize;
        guide().uiWidget->useButtonColours(b);
        b.callBack = [this](UiButton&) { goTo(MyAccount::kSceneName, "zenlioSlideRight", kBackMs); };
        guide().uiWidget->createButton(std::move(b))->name = "account.logIn";
        return;
    }
    if (cloud.commentsCreated && *cloud.commentsCreated == CloudState::kRunning) {
        drawSpinner(*page, "rateSubmitting");
        return;
    }
    // The cloud's flag is reset just below, so the screen's own flag remembers the thanks for
    // later rebuilds until onCreateData() clears it.
    if ((cloud.commentsCreated && *cloud.commentsCreated == CloudState::kDone) || commentsCreated) {
        centredText("rateThankYou");
        commentsCreated = true;
        cloud.commentsCreated.reset();
        return;
    }

    // The touch catcher under the fields takes the keyboard away and lets the touch go on.
    platform::Rect* catcher = display.newRect(page, 0, 0, ui.screenW, display.contentHeight());
    catcher->anchorX = catcher->anchorY = 0;
    catcher->setFillColor({0, 0, 0, 0.01});
    catcher->isHitTestable = true;
    keepWhileShown(catcher->touch.connect([this](platform::TouchEvent& ev) {
        if (ev.phase == platform::TouchPhase::Began) guide().sys().native().setKeyboardFocus(nullptr);
        return false;
    }));

    platform::NativeUI& native = guide().sys().native();
    const double h = kFieldHeight * ui.sizeRatio;
    y += ui.ySpace;
    title_ = native.newTextField(ui.screenW / 2, y + h / 2, width, h);
    title_->setPlaceholder(text("rateHintTitle"));
    title_->setReturnKey(platform::ReturnKey::Next);
    title_->setFontSize(ui.fontNormalSize);
    title_->name = "ratePOI.title";
    y += h + ui.ySpace;
    // Twice the height of the title field and placed by its centre, so its y is one full h below
    // its top.
    info_ = native.newTextBox(ui.screenW / 2, y + h, width, 2 * h);
    info_->setPlaceholder(text("rateHintInfo"));
    info_->setReturnKey(platform::ReturnKey::Done);
    info_->setFontSize(ui.fontNormalSize);
    info_->name = "ratePOI.info";
    y += 2 * h + ui.ySpace;
    // Shared by both fields. Each edit is cut to the limit and the submit button checked again;
    // the return key leads from the title to the text, and from the text it closes the keyboard.
    auto edited = [this](platform::TextField* field, std::size_t limit, const platform::UserInputEvent& ev) {
        if (ev.phase == "editing") {
            // Positions count from 1 with the end included, so 1 to limit keeps exactly limit
            // characters.
            if (StrLib::len(field->text()) > limit) field->setText(StrLib::sub(field->text(), 1, static_cast<long>(limit)));
            onSetSubmitButton();
        } else if (ev.phase == "submitted") {
            guide().sys().native().setKeyboardFocus(field == title_.get() ? info_.get() : nullptr);
        } else if (ev.phase == "ended") {
            onSetSubmitButton();
        }
    };
    title_->onUserInput = [this, edited](const platform::UserInputEvent& ev) {
        // Checked before the field is touched, because native input events can arrive after the
        // screen has ended.
        if (!ended()) edited(title_.get(), kMaxTitleChars, ev);
    };
    info_->onUserInput = [this, edited](const platform::UserInputEvent& ev) {
        if (!ended()) edited(info_.get(), kMaxInfoChars, ev);
    };

    platform::ScrollViewOptions o;
    o.top = y;
    o.width = ui.screenW;
    o.height = display.contentHeight() - ui.bottomBar - y;
    o.horizontalScrollDisabled = true;
    platform::ScrollView* view = guide().sys().widgets().newScrollView(page, o);
    StarRatingParams sp;
    sp.group = view->content();
    sp.scrollGroup = view;
    sp.title = text("rateTitle.overall");
    sp.x = ui.xMargin;
    sp.y = ui.ySpace;
    sp.ratingStr = "rateComments.";
    // Hands back the rating chosen before a rebuild, so the stars show it again.
    sp.rating = ratingOverall;
    sp.callback = [this](int level, const json&) {
        ratingOverall = level;
        onSetSubmitButton();
    };
    auto [rating, below] = guide().uiWidget->createStarRating(std::move(sp));
    stars_ = std::move(rating);
    for (int i = 0; i < StarRating::kStars; ++i) {
        if (stars_->stars[i]) stars_->stars[i]->name = "ratePOI.star." + std::to_string(i + 1);
    }
    // Placed two spaces below the stars; onSetSubmitButton() below gives the button its first
    // state.
    submit_ = addSubmit(*view->content(), view, below + 2 * ui.ySpace, [this] { submitReview(); });
    ui.newTextBlock(view->content(), text("rate.zeroTolerance"), ui.xMargin, below + 3 * ui.ySpace + ui.hButton, width,
                    ui.fontText, ui.fontSmallSize, ui.infoTextLightColor);
    onSetSubmitButton();
    // The first build runs with tab 1 open, so the new fields have to be hidden at once.
    showFields();
}

// A review needs a rating of at least 1 and a title that is not empty; the longer text is
// optional. Does nothing while the page shows no form.
void RatePOI::onSetSubmitButton() {
    if (!submit_) return;
    const bool ready = ratingOverall && *ratingOverall >= 1 && title_ && !title_->text().empty();
    submit_->disable(!ready);
}

void RatePOI::submitReview() {
    if (!title_ || !ratingOverall) return;
    // The rating is written as "overall:4", the form from which partRating() reads the level back.
    json record = {{"criteria", "overall:" + std::to_string(*ratingOverall)},
                   {"poiID", itemId},
                   {"title", title_->text()},
                   {"info", info_ ? info_->text() : std::string()}};
    guide().cloud->createComments(record);
    guide().sys().native().setKeyboardFocus(nullptr);
    // Comes last, because it removes the fields whose text was read above. The new page shows the
    // spinner if the cloud reports the request as running.
    onBuildScreen2();
}

void RatePOI::onBuildScreen3() {
    errorSubmit_ = nullptr;
    platform::Group* page = newPage(3);
    if (!page) return;
    UiLib& ui = *guide().uiLib;
    platform::Display& display = guide().sys().display();
    const double top = drawPageTitle(*page, kTabKeys[2]);
    const auto state = guide().cloud->errorsCreated;
    if (state && *state == CloudState::kRunning) {
        drawSpinner(*page, "rateSubmitting");
        return;
    }
    platform::ScrollViewOptions o;
    o.top = top;
    o.width = ui.screenW;
    o.height = display.contentHeight() - ui.bottomBar - top;
    o.horizontalScrollDisabled = true;
    platform::ScrollView* view = guide().sys().widgets().newScrollView(page, o);
    double y = ui.ySpace;
    const double rowH = 44 * ui.sizeRatio;
    for (int i = 0; i < 4; ++i) {
        UiButtonParams b;
        b.group = view->content();
        b.scrollParent = view;
        b.x = 0;
        b.y = y;
        b.w = ui.screenW;
        b.h = rowH;
        b.align = "left";
        // The first entry of a kErrorRows row is the label's text key; the second is the field
        // name used in the report.
        b.text = text(kErrorRows[i][0]);
        b.fontSize = ui.fontNormalSize;
        b.textX = 12 * ui.sizeRatio;
        b.rcBkColor = ui.backTileColor;
        b.rcSelBkColor = ui.backTileColor;
        b.textColor = ui.radioCheckColorButton;
        b.textSelColor = ui.radioCheckColorButton;
        b.iconNormal = kTickOff;
        b.iconOver = kTickOn;
        b.iconW = b.iconH = 24 * ui.sizeRatio;
        b.iconOffsetX = 12 * ui.sizeRatio;
        b.iconColor = ui.radioCheckColorButton;
        b.callBack = [this, i](UiButton& row) {
            // The array holds the state and the button only mirrors it, so a rebuilt page can show
            // the same ticks.
            errorTicks[i] = !errorTicks[i];
            row.select(errorTicks[i]);
            bool any = false;
            for (bool t : errorTicks) any = any || t;
            // The submit button is made after the rows, hence the null test; it is enabled while
            // at least one row is ticked.
            if (errorSubmit_) errorSubmit_->disable(!any);
        };
        UiButton* row = guide().uiWidget->createButton(std::move(b));
        row->name = std::string("ratePOI.") + kErrorRows[i][0];
        row->select(errorTicks[i]);
        y += rowH + 2;
    }
    errorSubmit_ = addSubmit(*view->content(), view, y + 2 * ui.ySpace, [this] { submitErrorReport(); });
    bool any = false;
    for (bool t : errorTicks) any = any || t;
    // Sets the same condition for ticks that survived a rebuild, since no row callback has run
    // yet.
    errorSubmit_->disable(!any);
}

// Sends a record with the place's id and one field per ticked row; rows without a tick are left
// out altogether.
void RatePOI::submitErrorReport() {
    json record = {{"poiID", itemId}};
    const GpsLib& gps = *guide().gpsLib;
    for (int i = 0; i < 4; ++i) {
        if (!errorTicks[i]) continue;
        const std::string field = kErrorRows[i][1];
        if (field == "gps") {
            // The device's position as "lat,lon", for example "48.85,2.35", or "0,0" when GPS is
            // off.
            record[field] = gps.isOn ? decimalText(gps.curLat) + "," + decimalText(gps.curLon) : "0,0";
        } else {
            record[field] = "1";
        }
    }
    // Cleared after the record is filled and before the rebuild, so the page comes back without
    // ticks.
    errorTicks = {};
    guide().cloud->createErrorPoi(record);
    onBuildScreen3();
}

// ---- the poll

void RatePOI::onCloudNotification() {
    Cloud& cloud = *guide().cloud;
    // Remembers that the network alert was shown in this round, so that a failed review does not
    // raise a second one further down.
    bool failedOnNetwork = false;
    if (cloud.networkError) {
        // Reset before the alert, so the next round of the timer does not show it again.
        cloud.networkError.reset();
        failedOnNetwork = true;
        guide().sys().native().showAlert(text("menu.userAccount"), text("app.networkError"), {text("app.ok")});
        onBuildScreen1();
    }
    if (cloud.getCommentsState) {
        if (*cloud.getCommentsState == CloudState::kDone) {
            // A finished request without a result becomes an empty array, which leads to the empty
            // state.
            currentComments = cloud.currentComments.value_or(json::array());
            cloud.currentComments.reset();
            // Has to be reset before the rebuild, because onBuildScreen1() reads it to choose its
            // view.
            cloud.getCommentsState.reset();
            onBuildScreen1();
        }
        cloud.getCommentsState.reset();
        return;
    }
    if (cloud.commentsCreated) {
        const int state = *cloud.commentsCreated;
        // Left in place while the request runs, so the next round looks again.
        if (state == CloudState::kRunning) return;
        // The value was copied above, so the state can be cleared before the back step or the
        // rebuild; otherwise the next round would handle the same result twice.
        cloud.commentsCreated.reset();
        if (state == CloudState::kDone) {
            backStep();
            guide().uiWidget->displayOverMsg(text("rateThankYou"));
            return;
        }
        // Not taken: never the thanks. A refusal says so; a network failure has had its alert.
        if (!failedOnNetwork) {
            guide().sys().native().showAlert(text("rateAdviceTitle"), text("rateRefused"), {text("app.ok")});
        }
        // With the state cleared, this replaces the spinner with the form again, and the chosen
        // rating is kept.
        onBuildScreen2();
        return;
    }
    // Reached only in a round with no comment request or review state to handle, so one result is
    // dealt with at a time.
    if (cloud.errorsCreated) {
        const int state = *cloud.errorsCreated;
        if (state == CloudState::kRunning) return;
        cloud.errorsCreated.reset();
        if (state == CloudState::kDone) {
            backStep();
            guide().uiWidget->displayOverMsg(text("rate.errorThankYou"));
            return;
        }
        // A report that failed brings the rows back in place of the spinner, unticked since
        // submitErrorReport() cleared them.
        onBuildScreen3();
    }
}

}  // namespace valdoria

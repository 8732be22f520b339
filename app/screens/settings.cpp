/*
 * Builds one scrolling column of choices for language, distance unit, map kind and theme, ending
 * in a tick row for quick transitions. Each build reads the current state afresh from the stored
 * properties and the localization, so a handler has to store its choice before a rebuild, or the
 * old one is shown again. Unit, map, theme and transition are applied directly by their handlers.
 * A language change asks first, then goes through a content download that can put the former
 * language back.
 */
#include "app/screens/settings.h"

#include "app/Guide.h"
#include "app/libs/strLib.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kTickOff = "icons/app/checkOff.png";
constexpr const char* kTickOn = "icons/app/checkOn.png";

// Reads a property as text. A value of another type, such as a number left under the key, counts
// as the fallback instead of making get<std::string>() throw.
std::string stored(const PropertyMgr& props, const char* key, const char* fallback) {
    json value = props.get(key, fallback);
    return value.is_string() ? value.get<std::string>() : fallback;
}

}  // namespace

Settings::Settings(Guide& guide) : Screen(guide, removedAtEveryHide("crossFade")) {}

void Settings::onReleaseUI() {
    // Cleared before the base class releases the UI, since toggleQuickTransition tests this
    // pointer before it touches the button.
    quick_ = nullptr;
    Screen::onReleaseUI();
    language_.reset();
    unit_.reset();
    map_.reset();
    scheme_.reset();
}

void Settings::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    PropertyMgr& props = *guide().appProps;
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.title = text("menu.settings");
    bar.upperTitle = true;
    bar.backButtonImg = "closeScreen";
    bar.x = ui.screenWh;  // one column in both orientations: centred on the screen
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);
    // Only a stored boolean true turns this on; a missing value or one of another type leaves it
    // off.
    quickTransition_ = props.get("uiQuickTransition", false) == json(true);

    platform::Display& display = guide().sys().display();
    platform::ScrollViewOptions o;
    o.top = ui.viewY;
    o.width = ui.screenW;
    // The view fills what is left under the title bar: a content height of 800 with viewY at 60
    // gives 740.
    o.height = display.contentHeight() - ui.viewY;
    o.horizontalScrollDisabled = true;
    o.scrollBar = ui.getScrollBarInfo().options();
    platform::ScrollView* view = guide().sys().widgets().newScrollView(&group, o);
    platform::Group* content = view->content();

    const double rowH = kRowHeight * ui.sizeRatio;
    // The running top of the next element. Both lambdas below capture it by reference and move it
    // down, so the order of their calls is the order on the screen.
    double y = ui.yMargin;
    auto header = [&](const std::string& key) {
        platform::Text* t = ui.newTextBlock(content, StrLib::utf8Upper(text(key)), ui.xMargin, y,
                                            ui.screenW - 2 * ui.xMargin, ui.fontTitleBold, ui.fontNormalSize + 1,
                                            ui.colorTitle);
        y += t->height() + ui.ySpace;
    };
    // Builds one radio set at y and moves y past it with a double gap: a set whose bottom is 300,
    // with a ySpace of 5, puts the next header at 310. The caller has to keep the returned set,
    // which otherwise ends with the statement.
    auto radios = [&](const std::string& name, std::vector<RadioRowSpec> rows, const std::string& chosen,
                      std::function<void(const std::string&)> onChoose, bool notifyChosen) {
        RadioSetParams p;
        p.group = content;
        p.y = y;
        p.w = ui.screenW;
        p.rowHeight = rowH;
        p.fontSize = ui.fontNormalSize;
        p.sizeRatio = ui.sizeRatio;
        p.rowColor = ui.backTileColor;
        p.textColor = ui.radioCheckColorButton;
        p.name = name;
        p.scrollParent = view;
        p.notifyChosen = notifyChosen;
        auto set = std::make_unique<RadioSet>(*guide().uiWidget, p, rows, chosen, std::move(onChoose));
        y = set->bottom() + 2 * ui.ySpace;
        return set;
    };

    // The chosen row comes from the localization and not from a property, so after a failed switch
    // a rebuild shows the language really in use. Anything but "fr" shows as English.
    header("settings.language");
    language_ = radios("settings.language",
                       {{"fr", text("settings.francais")}, {"en", text("settings.english")}},
                       guide().localization->getLanguage() == "fr" ? "fr" : "en",
                       [this](const std::string& v) { chooseLanguage(v); }, false);
    header("settings.unitType");
    // With nothing stored the unit is "km", but a stored text other than "km" selects "mi".
    unit_ = radios("settings.unitType", {{"km", text("settings.unitKM")}, {"mi", text("settings.unitMI")}},
                   stored(props, "distanceUnit", "km") == "km" ? "km" : "mi",
                   [this](const std::string& v) { chooseUnit(v); }, true);
    header("settings.mapType");
    map_ = radios("settings.mapType",
                  {{"mapGoogle", text("settings.mapGoogle")}, {"mapStatic", text("settings.mapStatic")}},
                  stored(props, "mapType", "mapStatic") == "mapGoogle" ? "mapGoogle" : "mapStatic",
                  [this](const std::string& v) { chooseMap(v); }, true);
    header("settings.themeTitle");
    scheme_ = radios("settings.themeTitle",
                     {{"dark", text("settings.themeDark")}, {"white", text("settings.themeLight")}},
                     stored(props, "displayedTheme", "dark") == "dark" ? "dark" : "white",
                     [this](const std::string& v) { chooseScheme(v); }, true);
    header("settings.ui");

    UiButtonParams b;
    b.group = content;
    b.scrollParent = view;
    b.y = y;
    b.w = ui.screenW;
    b.h = rowH;
    b.align = "left";
    b.text = text("settings.quickTransition");
    b.fontSize = ui.fontNormalSize;
    // Label indent, icon size and icon inset are the radio sets' own measures, which lines this
    // row up with the rows above.
    b.textX = RadioSet::kLabelGap * ui.sizeRatio;
    // The selected colours equal the normal ones, so only the icon tells on from off.
    b.rcBkColor = ui.backTileColor;
    b.rcSelBkColor = ui.backTileColor;
    b.textColor = ui.radioCheckColorButton;
    b.textSelColor = ui.radioCheckColorButton;
    b.iconNormal = kTickOff;
    b.iconOver = kTickOn;
    b.iconW = b.iconH = RadioSet::kRingSize * ui.sizeRatio;
    b.iconOffsetX = RadioSet::kRingInset * ui.sizeRatio;
    b.iconColor = ui.radioCheckColorButton;
    b.callBack = [this](UiButton&) { toggleQuickTransition(); };
    quick_ = guide().uiWidget->createButton(std::move(b));
    quick_->name = "settings.quickTransition";
    // A new button has to be given the stored state, or the tick would disagree with
    // quickTransition_ until the first tap.
    quick_->select(quickTransition_);
}

void Settings::chooseUnit(const std::string& unit) {
    guide().gpsLib->unitMetric = unit == "km" ? 1 : 0;
    guide().appProps->set("distanceUnit", unit);
    guide().statistics->logParams("dUnit", unit);
}

void Settings::chooseMap(const std::string& kind) {
    // Any kind but "mapGoogle" means the offline tiles, the same reading buildUI gives the stored
    // value.
    guide().map->setType(kind == "mapGoogle" ? Map::kNativeMap : Map::kOfflineTiles);
    guide().appProps->set("mapType", kind);
    guide().statistics->logParams("map", kind);
}

// The order matters: the property is stored and the colours are switched before the rebuild,
// because buildUI takes the chosen row from the property and its colours from uiLib.
void Settings::chooseScheme(const std::string& scheme) {
    guide().appProps->set("displayedTheme", scheme);
    guide().statistics->logParams("theme", scheme);
    guide().uiLib->selectUISheme(scheme);
    onBuildUI();
}

void Settings::toggleQuickTransition() {
    quickTransition_ = !quickTransition_;
    // Changes the transition time for the running app; the property set below keeps the tick right
    // at the next build.
    guide().helperLib->defaultTransitionTime =
        quickTransition_ ? HelperLib::kQuickTransitionMs : HelperLib::kTransitionMs;
    if (quick_) quick_->select(quickTransition_);
    guide().appProps->set("uiQuickTransition", quickTransition_);
    guide().statistics->logParams("qTransition", quickTransition_);
}

// Nothing changes until the user confirms. Until then the radio set already shows the new row
// while the localization still holds the former language, which is why a refusal has to move the
// choice back.
void Settings::chooseLanguage(const std::string& language) {
    Localization& localization = *guide().localization;
    const std::string previous = localization.getLanguage();
    // Choosing the language in use asks nothing, so putting the radio back to it cannot open a
    // second question.
    if (language == previous) return;
    // A No reaches the screen only while it lives; a Yes goes on through the guide alone,
    // since the update it starts outlasts the screen: the answer itself is let go.
    auto keepChoice = guarded([this, previous] {
        if (language_) language_->choose(previous);
    });
    // The order of the two texts matters: the handler compares the pressed button with kAlertYes,
    // so Yes has to stay second.
    auto answer = guide().sys().native().showAlert(
        text("settings.language"), text("settings.switchLanguage"), {text("app.no"), text("app.yes")},
        [keepChoice, language, previous, &guide = guide()](int button) {
            // Every answer other than Yes counts as a refusal.
            if (button != kAlertYes) {
                keepChoice();
                return;
            }
            guide.statistics->logParams("language", language);
            // Set before the download starts, so that the update runs in the new language;
            // keepPrevious undoes it on failure.
            guide.localization->setLanguage(language);
            UpdateOptions options;
            options.showHourGlass = true;
            options.ignoreTimeStamp = true;
            // The content could not all come in the new language: the guide stays in the one
            // its content is in, and says so. Packages that did come are fetched again in the
            // old language by the next update, since their language is recorded beside them.
            auto keepPrevious = [&guide, previous] {
                guide.localization->setLanguage(previous);
                guide.sys().native().showAlert(guide.uiLib->text("settings.language"),
                                               guide.uiLib->text("settings.languageError"),
                                               {guide.uiLib->text("app.ok")});
                // The download may end after this screen is gone, so the screen is looked up by
                // name instead of captured. A null or different scene fails the cast and nothing
                // is rebuilt; a live one gets its texts and radio back in the former language.
                if (auto* shown = dynamic_cast<Settings*>(guide.sys().scenes().getScene(kSceneName))) {
                    shown->onBuildUI();
                }
            };
            guide.updateApp->downloadUpdates(options, keepPrevious);
        });
    answer.detach();
}

}  // namespace valdoria

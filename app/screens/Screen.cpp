/*
 * Gives screens their common life of creation, showing, hiding, removal and the way back, steered
 * by the ScreenTraits each one passes in. onCreate() records who opened the screen and reads its
 * params, onShow() decides whether the content has to be built again, and onHide() and onDestroy()
 * undo what showing set up. The way back travels as nested json records of scene, params and
 * opener: backStep() leaves one in a scene manager variable, and the screen that appears next
 * consumes it. That variable tells a return from a forward change, so it has to be set before the
 * scene changes.
 */
#include "app/screens/Screen.h"

#include <utility>

#include "app/Guide.h"
#include "app/libs/UiButton.h"

namespace valdoria {

using nlohmann::json;

namespace {

// Gives "" alike for a record that is no object, a missing key and a value that is no string, so
// callers need no checks of their own.
std::string textField(const json& record, const char* key) {
    if (!record.is_object()) return "";
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json field(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it != record.end() ? *it : json();
}

// The record with its chain cut after depth links.
json trimmedChain(const json& record, int depth) {
    // Depth 2 on C, opened by B, opened by A, gives C with B inside and an empty object in place
    // of A. Each forward change nests the opener's chain in a new record, so without the cut the
    // records would keep growing.
    if (depth <= 0 || !record.is_object() || record.empty()) return json::object();
    json out = record;
    out["opener"] = trimmedChain(field(record, "opener"), depth - 1);
    return out;
}

}  // namespace

Screen::Screen(Guide& guide, ScreenTraits traits) : guide_(guide), traits_(std::move(traits)) {}

Screen::~Screen() = default;

std::string Screen::textParam(const json& params, const char* key) { return textField(params, key); }

ScreenTraits Screen::removedAtEveryHide(std::string backEffect, std::optional<double> backTimeMs, bool quickRule) {
    ScreenTraits traits;
    // The scene is removed after each hide and the next visit creates it afresh, so a show has
    // nothing to rebuild.
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Always;
    traits.back = BackStepStyle{std::move(backEffect), backTimeMs, quickRule};
    return traits;
}

ScreenTraits Screen::overlayTraits(std::string effect, bool restoresCoveredMaps) {
    ScreenTraits traits;
    traits.restoresCoveredMaps = restoresCoveredMaps;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Overlay;
    // Without a time of its own the overlay closes in the default transition time, which
    // backTime() fills in.
    traits.back = BackStepStyle{std::move(effect), std::nullopt, false};
    return traits;
}

ScreenTraits Screen::passageTraits() {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Always;
    traits.landscape = LandscapeRule::ContentWider;
    traits.pushesBackStep = false;
    return traits;
}

// ---- lifecycle

void Screen::onCreate(const platform::SceneEvent& event) {
    currentScene = name();
    landscape = computeLandscape();
    params = event.params;
    if (isOverlay()) {
        myParent = event.parent;
        prevScene = manager().currentSceneName();
    } else {
        // Re-created by a back step (it had removed itself): its own back chain comes with it.
        auto back = takeBackArrival();
        // After a back step the previous scene is the one just left. Taking it as the opener would
        // send the two screens back and forth between each other.
        opener_ = back ? trimmedChain(field(*back, "opener"), kMaxBackChain) : recordOf(manager().previousSceneName());
        prevScene = textField(opener_, "scene");
    }
    // Tells the coming onShow() that opener and params are already settled, so arrive() is not run
    // for them again.
    justCreated_ = true;
    // Comes before readParams(), which may build the content, so this screen's pool is current
    // during the build.
    if (traits_.imagePool) guide_.imgLib->setCurrentPoolId(*traits_.imagePool);
    if (traits_.pushesBackStep) pushBackStep();
    readParams();
}

void Screen::onShow(const platform::SceneEvent& event) {
    // notDisplayedAnymore is cleared only in this later phase, because the "will" phase still
    // needs it for the Hidden rule.
    if (event.phase != "will") {
        if (traits_.imagePoolFromDid) startImagePool();
        didShow();
        notDisplayedAnymore = false;
        return;
    }
    bool built = false;
    if (isOverlay()) {
        myParent = event.parent;
        if (auto* parent = dynamic_cast<Screen*>(myParent)) parent->coveredByOverlay(true);
    } else if (!justCreated_) {
        // True means new params were read just now, so the Stamp and Hidden rules below need not
        // build again.
        built = arrive(event.params);
    }
    justCreated_ = false;
    timeToKill = false;
    keepWhileShown(guide_.sys().runtime().resize.connect([this] { onResize(); }));
    if (!traits_.imagePoolFromDid) startImagePool();
    switch (traits_.rebuild) {
        case RebuildAtShow::Never:
            break;
        case RebuildAtShow::Stamp:
            // The stamp was saved when the content was last built, so a difference means that a
            // resize came while this screen was not listening.
            if (!built && lastResizeTimeStamp != guide_.uiLib->lastResizeTimeStamp) onResize();
            break;
        case RebuildAtShow::Hidden:
            if (!built && notDisplayedAnymore) onResize();
            break;
        case RebuildAtShow::EveryShow:
            onBuildUI();
            saveStamp();
            break;
    }
    willShow();
}

void Screen::onHide(const platform::SceneEvent& event) {
    if (event.phase == "will") {
        // Drops the resize connection made in onShow(), so a hidden screen does not rebuild
        // itself.
        whileShown_.clear();
        if (!traits_.imagePoolFromDid) stopImagePool();
        if (isOverlay() && traits_.restoresCoveredMaps) guide_.map->showGoogleMap(true);
        willHide();
        if (isOverlay()) {
            if (auto* parent = dynamic_cast<Screen*>(myParent)) parent->coveredByOverlay(false);
        }
        return;
    }
    notDisplayedAnymore = true;
    stopImagePool();
    didHide();
    if (isOverlay()) {
        // The scene manager removes a hidden overlay itself.
        myParent = nullptr;
        return;
    }
    // backStep() sets timeToKill, so under Removal::Back a screen left by a forward change stays
    // alive to be returned to.
    const bool remove = traits_.removal == Removal::Always || (traits_.removal == Removal::Back && timeToKill);
    if (remove || traits_.rebuild == RebuildAtShow::EveryShow) onReleaseUI();
    // Has to stay last: the removal can destroy this object.
    if (remove) manager().removeScene(currentScene);
}

void Screen::onDestroy(const platform::SceneEvent&) {
    // Removed while shown (a removal by another module): its pool stops with it.
    stopImagePool();
    destroyed();
    onReleaseUI();
    life_.handle.cancel();
    backEntry_.cancel();
    whileShown_.clear();
    forLife_.clear();
}

// ---- steps

void Screen::onCreateData(const json&) {}

void Screen::onBuildUI() {
    onReleaseUI();
    sceneGroup = guide_.sys().display().newGroup(&view());
    // Counted so that readParams() can see whether onCreateData() has already built.
    ++builds_;
    buildUI(*sceneGroup);
}

void Screen::onReleaseUI() {
    if (sceneGroup) sceneGroup->removeSelf();
    // With the pointer null a second call does nothing, which matters because hiding and
    // destroying can both release.
    sceneGroup = nullptr;
}

void Screen::onResize() {
    landscape = computeLandscape();
    onBuildUI();
    saveStamp();
}

void Screen::backStep() {
    // A second touch during the way back changes nothing.
    if (timeToKill) return;
    // A step from a later page to an earlier one ends here with timeToKill still false, so the
    // next touch works again.
    if (displayPage > 1 && backOnePage()) return;
    timeToKill = true;
    // Its own entry, wherever it lies: the top is another's when the stack was
    // replaced since (the main menu's home entry empties it).
    backEntry_.cancel();
    beforeLeaving();
    platform::SceneManager& scenes = manager();
    if (isOverlay()) {
        scenes.hideOverlay(traits_.back.effect, backTime());
        return;
    }
    // Read after beforeLeaving(), so a prevScene changed there counts.
    const std::string target = prevScene.empty() ? std::string(kHomeScene) : prevScene;
    platform::SceneOptions options{traits_.back.effect, backTime(), field(opener_, "params")};
    if (traits_.back.quickRule) guide_.helperLib->validateComposerTransition(options);
    // A screen that goes back elsewhere than to its opener arrives there with nothing of the opener's.
    const bool toOpener = !opener_.empty() && textField(opener_, "scene") == target;
    // Set before the change, since the target takes it out while being created or shown. Even
    // without a matching opener a bare record is left, so the target knows it was reached by going
    // back.
    scenes.setVariable(kBackArrivalVariable, toOpener ? opener_ : json{{"scene", target}});
    // The change may remove this screen before it returns (an immediate change): nothing follows.
    scenes.gotoScene(target, std::move(options));
}

void Screen::showAgainWith(const json& newParams) {
    if (newParams.is_null() || newParams == params) return;
    openAnew(newParams);
}

json Screen::backRecord(int depth) const {
    // The depth counts this screen too: 1 leaves the opener an empty object, 3 keeps two openers.
    return json{{"scene", currentScene}, {"params", params}, {"opener", trimmedChain(opener_, depth - 1)}};
}

// ---- navigation

bool Screen::arrive(const json& showParams) {
    // On a return the screen keeps the opener and params it had.
    if (takeBackArrival()) return false;
    // A forward change: the screen that opened it now is where it goes back to, and
    // its back step is the newest entry again.
    opener_ = recordOf(manager().previousSceneName());
    prevScene = textField(opener_, "scene");
    if (traits_.pushesBackStep) pushBackStep();
    if (showParams.is_null() || showParams == params) return false;
    openAnew(showParams);
    return true;
}

void Screen::openAnew(const json& newParams) {
    // The old content goes first, so nothing built from the old params is on display while they
    // are replaced.
    onReleaseUI();
    params = newParams;
    displayPage = 1;
    readParams();
}

void Screen::readParams() {
    const int before = builds_;
    onCreateData(params);
    // onCreateData() may have built already, and a second build would only replace the first.
    // Under EveryShow the build is left to onShow().
    if (traits_.rebuild != RebuildAtShow::EveryShow && builds_ == before) onBuildUI();
    saveStamp();
}

std::optional<json> Screen::takeBackArrival() {
    platform::SceneManager& scenes = manager();
    json arrival = scenes.getVariable(kBackArrivalVariable);
    if (arrival.is_null()) return std::nullopt;
    // Consumed by the first screen shown after the back step, whichever it is, so a
    // back step whose change did not happen leaves nothing for a later change.
    scenes.setVariable(kBackArrivalVariable, nullptr);
    if (textField(arrival, "scene") != name()) return std::nullopt;
    return arrival;
}

json Screen::recordOf(const std::string& sceneName) const {
    if (sceneName.empty()) return json::object();
    // A scene that is not a Screen, or is no longer there, yields a record without params, so
    // going back to it passes null.
    if (auto* screen = dynamic_cast<Screen*>(manager().getScene(sceneName))) return screen->backRecord();
    return json{{"scene", sceneName}, {"params", nullptr}, {"opener", json::object()}};
}

void Screen::goTo(const std::string& scene, const std::string& effect, double timeMs, json sceneParams,
                  bool quickRule) {
    platform::SceneOptions options{effect, timeMs, std::move(sceneParams)};
    if (quickRule) guide_.helperLib->validateComposerTransition(options);
    goToScreen(manager(), scene, std::move(options));
}

void Screen::showOverlay(const std::string& overlay, const std::string& effect, double timeMs, json overlayParams) {
    manager().showOverlay(overlay, platform::OverlayOptions{true, effect, timeMs, std::move(overlayParams)});
}

void goToScreen(platform::SceneManager& scenes, const std::string& name, platform::SceneOptions options) {
    // A request for the scene already on display becomes showAgainWith(), which reads new params
    // in place. While the manager is busy the current name is not relied on and the request goes
    // through as a normal change.
    if (!scenes.busy() && scenes.currentSceneName() == name) {
        if (auto* shown = dynamic_cast<Screen*>(scenes.getScene(name))) {
            if (!scenes.overlayName().empty()) scenes.hideOverlay();
            shown->showAgainWith(options.params);
            return;
        }
    }
    scenes.gotoScene(name, std::move(options));
}

// ---- helpers

bool Screen::computeLandscape() const {
    switch (traits_.landscape) {
        case LandscapeRule::TwoPane:
            return guide_.uiLib->landscapeMode;
        case LandscapeRule::WidePhoto:
            return guide_.uiLib->landscapePhotoMode;
        case LandscapeRule::ContentWider:
            break;
    }
    auto& display = guide_.sys().display();
    // Equal sides count as portrait.
    return display.contentWidth() > display.contentHeight();
}

void Screen::startImagePool() {
    if (!traits_.imagePool || imagePoolRunning_) return;
    guide_.imgLib->setCurrentPoolId(*traits_.imagePool);
    guide_.imgLib->startProcess();
    manager().setVariable(kImagePoolOwnerVariable, name());
    imagePoolRunning_ = true;
}

void Screen::stopImagePool() {
    if (!imagePoolRunning_) return;
    imagePoolRunning_ = false;
    // If A started its pool and B has started its own since, the owner is B: A's stop leaves the
    // process running and B's stop ends it.
    if (manager().getVariable(kImagePoolOwnerVariable) != json(name())) return;
    guide_.imgLib->endProcess();
    manager().setVariable(kImagePoolOwnerVariable, nullptr);
}

void Screen::saveStamp() { lastResizeTimeStamp = guide_.uiLib->lastResizeTimeStamp; }

void Screen::pushBackStep() {
    // The new entry first, then the old one goes (assigning the handle drops it).
    backEntry_ = guide_.helperLib->pushBackButtonToKeyHandler([this] { backStep(); });
}

double Screen::backTime() const {
    return traits_.back.timeMs.value_or(static_cast<double>(guide_.helperLib->defaultTransitionTime));
}

std::function<void()> Screen::guarded(std::function<void()> fn) const {
    // The returned function carries a copy of life_.callback and no pointer to the screen; that
    // callback is what runs fn.
    return [run = life_.callback, fn = std::move(fn)] { run(fn); };
}

void Screen::ask(std::string title, std::string message, std::vector<std::string> buttons,
                 std::function<void(int)> answer) {
    if (ended()) return;
    keepForLife(guide_.sys().native().showAlert(std::move(title), std::move(message), std::move(buttons),
                                                std::move(answer)));
}

void Screen::confirm(const std::string& titleKey, const std::string& messageKey, const std::string& firstKey,
                     const std::string& secondKey, std::function<void()> onSecond) {
    ask(text(titleKey), text(messageKey), {text(firstKey), text(secondKey)},
        [onSecond = std::move(onSecond)](int button) {
            // Buttons count from 1, so 2 is secondKey; any other answer does nothing.
            if (button == 2) onSecond();
        });
}

void Screen::drawBackground() {
    UiLib::BackgroundParams background;
    // onBuildUI() sets sceneGroup just before buildUI() and a release nulls it, so this and
    // drawTitleBar() belong inside buildUI().
    background.group = sceneGroup;
    guide_.uiLib->displayImgBackground(background);
}

void Screen::drawTitleBar(const std::optional<std::string>& title, bool withBackButton, bool withMenu) {
    UiLib::TitleBarParams bar;
    bar.group = sceneGroup;
    bar.showMenu = withMenu;
    bar.title = title;
    // The button runs the same backStep() as the back key entry, so the guard against a second
    // touch covers both.
    if (withBackButton) bar.onBackButton = [this](UiButton&) { backStep(); };
    guide_.uiLib->displayTitleBar(bar);
}

std::string Screen::text(const std::string& key) const { return guide_.uiLib->text(key); }

}  // namespace valdoria

/*
 * Shows a made-up list of places on a map, with a status line under it and three buttons that
 * change the length of the list or the kind of map. build() drops the screen map and the view's
 * content and makes both again from count_ and map_, which lives as long as the scene and so keeps
 * the chosen kind. A timer and the pin callback both end in updateStatus(), which reads the map as
 * it stands, so a move of the map shows up without a callback of its own.
 */
#include "tests/gallery/MapScene.h"

#include <cmath>
#include <cstdio>

#include "app/libs/UiButton.h"
#include "app/libs/gpsLib.h"
#include "app/maps/staticMapMgr.h"

namespace gallery {

using valdoria::UiButton;
using valdoria::UiButtonParams;
using valdoria::UiLib;

namespace {

constexpr double kStatusMs = 100;
constexpr double kGoldenAngle = 2.399963;

// Places on a spiral around the start point, the first one on it, so that the
// view opens on pin 1 and the list spreads over the territory.
valdoria::MapItem placeAt(size_t i) {
    // The square root keeps the places about equally dense as the spiral grows: index 0 lies on
    // the start point, index 4 at a radius of 0.2 and index 25 at 0.5, each turned about 137.5
    // degrees from the one before. East to west the spread is 1.4 times wider.
    const double radius = 0.1 * std::sqrt(static_cast<double>(i));
    valdoria::MapItem it;
    it.lat = valdoria::StaticMapMgr::kStartLat + radius * std::sin(i * kGoldenAngle);
    it.lon = valdoria::StaticMapMgr::kStartLon + 1.4 * radius * std::cos(i * kGoldenAngle);
    // Indices 2, 5, 8 and so on lack v11, the category that showPlaces() passes along, so the list
    // is a mixed one.
    it.eCat = i % 3 == 2 ? "h15" : "v11,h22";
    return it;
}

}  // namespace

MapScene::MapScene(valdoria::testing::UiTestApp& app) : app_(app) {
    map_ = std::make_unique<valdoria::Map>(valdoria::Map::Links{*app.sys, *app.uiLib, *app.uiWidget, *app.gpsLib,
                                                                *app.appProps, [] { return 500.0; }});
}

MapScene::~MapScene() = default;

std::vector<std::string> MapScene::placeNames(size_t count) {
    std::vector<std::string> names;
    for (size_t i = 1; i <= count; ++i) names.push_back("Place " + std::to_string(i));
    return names;
}

void MapScene::onCreate(const platform::SceneEvent&) {
    resize_ = app_.sys->runtime().resize.connect([this] { build(); });
    statusTimer_ = app_.sys->loop().setInterval(kStatusMs, [this] { updateStatus(); });
    build();
}

void MapScene::build() {
    // The screen map was created inside the view, so it goes before the view's content does.
    // status_ is cleared as well, or the timer would write to a removed text.
    screenMap_.reset();
    view().removeAll();
    status_ = nullptr;
    UiLib& ui = *app_.uiLib;
    platform::Group& g = view();
    ui.displayImgBackground({&g, "whatToDo.jpg", false, std::nullopt});
    UiLib::TitleBarParams bar;
    bar.group = &g;
    bar.title = "Map of the toolkit";
    bar.upperTitle = true;
    bar.onBackButton = [](UiButton&) {};
    ui.displayTitleBar(bar);

    // Room for the status in two lines on a phone.
    const double lineH = ui.fontSmallSize * 3;
    // With screenH 480, viewY 60, bottomBar 50 and a small font of 12, lineH is 36 and the map
    // gets 334: it ends at 394, and the status has the room down to 430.
    const double top = ui.viewY, height = ui.screenH - ui.viewY - ui.bottomBar - lineH;
    screenMap_ = map_->newScreenMap();
    valdoria::ScreenMap::Params p;
    p.left = 0;
    p.top = top;
    p.leftGoogleMap = 0;
    p.width = ui.screenW;
    p.height = height;
    p.group = &g;
    p.pinTouchCallback = [this](int index) {
        opened_ = "Place " + std::to_string(index);
        updateStatus();
    };
    screenMap_->createMap(p);
    showPlaces(count_);

    status_ = ui.newTextBlock(&g, "", ui.xMargin, top + height + lineH * 0.1, ui.screenW - 2 * ui.xMargin, ui.fontText,
                              ui.fontSmallSize, ui.stdDisplayText);
    updateStatus();

    ui.displayBottomBar({&g, std::nullopt, std::nullopt});
    const bool native = map_->type == valdoria::Map::kNativeMap;
    const char* names[] = {"31 places", "40 places", native ? "Offline" : "Native"};
    const double cell = ui.screenW / 3;
    for (int i = 0; i < 3; ++i) {
        UiButtonParams b;
        b.group = &g;
        b.x = i * cell;
        b.y = ui.screenH - ui.bottomBar;
        b.w = cell;
        b.h = ui.bottomBar;
        b.text = names[i];
        b.fontSize = ui.fontButtonSize;
        b.rcBkColor = platform::Color{0, 0, 0, 0.005};
        b.textColor = ui.textBottomBar;
        b.textSelColor = ui.bottomBarSelectText;
        b.callBack = [this, i](UiButton&) {
            if (i == 2) {
                // The settings' choice, as the settings screen makes it.
                const bool toNative = map_->type != valdoria::Map::kNativeMap;
                // The property records the setting, while setType() changes the map_ in use, from
                // which the rebuild takes its new screen map and the button its next label.
                app_.appProps->set("mapType", toNative ? "mapGoogle" : "mapStatic");
                map_->setType(toNative ? valdoria::Map::kNativeMap : valdoria::Map::kOfflineTiles);
            } else {
                count_ = i == 0 ? 31 : 40;
            }
            // After this touch, since the rebuild removes the button.
            app_.sys->loop().post([this] { build(); });
        };
        app_.uiWidget->createButton(b);
    }
}

void MapScene::showPlaces(size_t count) {
    std::vector<valdoria::MapItem> items;
    for (size_t i = 0; i < count; ++i) items.push_back(placeAt(i));
    screenMap_->updateMapPOI(items, "v11", std::nullopt, true);
}

void MapScene::updateStatus() {
    if (!status_) return;
    std::string where = "no map";
    if (valdoria::StaticMapMgr* m = screenMap_ ? screenMap_->staticMap() : nullptr) {
        auto [lat, lon] = m->getCenterLatLon();
        char buf[96];
        std::snprintf(buf, sizeof buf, "level %d, centre %.2f, %.2f", app_.gpsLib->currentLevel.value_or(3), lat, lon);
        where = buf;
    } else if (platform::MapView* v = screenMap_ ? screenMap_->googleMapInstance() : nullptr) {
        where = "native map, " + std::to_string(v->markerCount()) + " markers";
    }
    const std::string line = std::to_string(count_) + " places, " + where + ". Opened: " + opened_ + ".";
    // The timer comes by ten times a second, so the text is touched only when the line has
    // changed.
    if (status_->text() != line) status_->setText(line);
}

}  // namespace gallery

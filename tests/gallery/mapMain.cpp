// The map gallery: the map facade on its own over the UI context, for flows that
// show a list of places on both kinds of map and take reference snapshots.
#include "platform/host/RunHost.h"
#include "tests/gallery/MapScene.h"

int main(int argc, char** argv) {
    return platform::runHost(argc, argv, [] {
        auto app = std::make_unique<valdoria::testing::UiTestApp>();
        app->onStart = [](valdoria::testing::UiTestApp& a) {
            a.sys->scenes().registerScene("map", [&a] { return std::make_unique<gallery::MapScene>(a); });
            a.sys->scenes().gotoScene("map");
        };
        return app;
    });
}

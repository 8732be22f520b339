#pragma once
// A test-only screen that shows a theme's list of places on the map through the map
// facade, for flows: numbered pins for a list under 32 places, plain pins above,
// a pin tap that opens the place (its name in a line under the map), the map kind
// of the settings, and a status line with the level and the centre of the view.
#include <memory>
#include <string>
#include <vector>

#include "app/maps/map.h"
#include "platform/core/Handle.h"
#include "platform/scene/Scene.h"
#include "tests/support/UiTestApp.h"

namespace gallery {

class MapScene : public platform::Scene {
public:
    explicit MapScene(valdoria::testing::UiTestApp& app);
    ~MapScene() override;

    void onCreate(const platform::SceneEvent&) override;

    // The places of the list, in list order: the first ones near the start point.
    static std::vector<std::string> placeNames(size_t count);

private:
    void build();
    void showPlaces(size_t count);
    void updateStatus();

    valdoria::testing::UiTestApp& app_;
    std::unique_ptr<valdoria::Map> map_;
    std::unique_ptr<valdoria::ScreenMap> screenMap_;
    size_t count_ = 31;
    std::string opened_ = "none";
    platform::Text* status_ = nullptr;
    platform::Handle statusTimer_, resize_;
};

}  // namespace gallery

#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Scene;

// What a scene is told when it is created, shown, hidden or destroyed.
struct SceneEvent {
    std::string name;   // "create", "show", "hide" or "destroy"
    std::string phase;  // "will" or "did" for show and hide; "" for create and destroy
    // The params of the change for create and show; null for hide and destroy.
    nlohmann::json params;
    // For an overlay: the scene beneath it. Null for ordinary scenes.
    Scene* parent = nullptr;
};

}  // namespace platform

#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The time of an effect when the caller gives none.
inline constexpr double kDefaultSceneEffectMs = 500;

// How to go to a scene: an effect name ("" for an immediate change), its time, and
// params that the scene reads when it is created (and sees again at each show).
struct SceneOptions {
    std::string effect;
    double timeMs = kDefaultSceneEffectMs;
    nlohmann::json params;
};

struct OverlayOptions {
    // A modal overlay takes every touch that misses its own objects.
    bool isModal = false;
    std::string effect;
    double timeMs = kDefaultSceneEffectMs;
    nlohmann::json params;
};

}  // namespace platform

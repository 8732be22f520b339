#pragma once
// The effects every scene manager knows: "slideLeft", "slideRight", "slideUp",
// "slideDown", "fromTop", "fromBottom", "fromLeft", "fromRight", "crossFade" and "fade".
#include <map>
#include <string>

#include "platform/scene/SceneEffect.h"

namespace platform {

std::map<std::string, EffectFn> builtInSceneEffects();

}  // namespace platform

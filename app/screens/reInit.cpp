#include "app/screens/reInit.h"

#include "app/Guide.h"

namespace valdoria {

ReInit::ReInit(Guide& guide) : Screen(guide, passageTraits()) {}

void ReInit::didShow() {
    for (const char* scene : kCachedScreens) manager().removeScene(scene);
    // A screen still alive pushes its back step again when it is next reached forward.
    if (BackButtonStack* stack = guide().helperLib->backButtonStack.get()) stack->pop(stack->size());
    manager().gotoScene(kNextScene, platform::SceneOptions{"", 0, nullptr});
}

}  // namespace valdoria

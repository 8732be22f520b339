#pragma once
// Finds what the user can see: texts on screen and the objects that show them.
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/display/Text.h"

namespace platform {

// True when obj is drawn on screen: shown, no ancestor at alpha 0, and inside the
// screen and every clipping container above it.
bool isOnScreen(const DisplayObject& obj, double screenW, double screenH);

// Every text drawn on screen, bottom to top.
std::vector<const Text*> visibleTexts(Stage& stage);

// The topmost visible text equal to wanted; failing that, the topmost containing it.
const Text* findVisibleText(Stage& stage, const std::string& wanted);

}  // namespace platform

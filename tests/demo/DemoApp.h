#pragma once
// A small app that exercises the device layer end to end: two scenes, buttons,
// a scroll view, a text field, an alert and a transition.
#include <memory>

#include "platform/host/App.h"

namespace demo {

std::unique_ptr<platform::App> makeDemoApp();

}  // namespace demo

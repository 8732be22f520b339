#pragma once
// The entry of an app binary: parses the shared command line, builds the host
// it asks for, starts the app and runs it (a flow, or interactively).
#include <string>

#include "platform/host/App.h"

namespace platform {

int runHost(int argc, char** argv, const AppFactory& makeApp);

}  // namespace platform

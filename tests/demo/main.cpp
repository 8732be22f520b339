/*
 * Hands the host the demo app's maker, not a built app.
 */
#include "platform/host/RunHost.h"
#include "tests/demo/DemoApp.h"

int main(int argc, char** argv) { return platform::runHost(argc, argv, demo::makeDemoApp); }

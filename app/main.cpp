// The process entry of the guide, in the headless and the desktop host alike.
#include "app/Guide.h"
#include "platform/host/RunHost.h"

int main(int argc, char** argv) { return platform::runHost(argc, argv, valdoria::makeGuide); }

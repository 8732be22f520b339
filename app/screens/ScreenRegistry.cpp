#include "app/screens/ScreenRegistry.h"

#include <memory>

#include "app/Guide.h"
#include "app/screens/displayPOI.h"
#include "app/screens/embedWebsite.h"
#include "app/screens/firstInstall.h"
#include "app/screens/home.h"
#include "app/screens/reInit.h"

namespace valdoria {

namespace {
template <class Screen>
void add(Guide& guide, const char* name) {
    platform::System& sys = guide.sys();
    sys.scenes().registerScene(name, [&sys] { return std::make_unique<Screen>(sys); });
}
}  // namespace

void registerScreens(Guide& guide) {
    add<FirstInstall>(guide, "screens.firstInstall");
    add<Home>(guide, "screens.home");
    add<DisplayPOI>(guide, "screens.displayPOI");
    add<EmbedWebsite>(guide, "screens.embedWebsite");
    add<ReInit>(guide, "screens.reInit");
}

}  // namespace valdoria

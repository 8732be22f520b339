#pragma once
// The app object: the one owner of every module of the guide. It holds no logic
// of its own beyond making the modules in order; start-up lives in the entry
// module (app/Main). Modules reach each other through it by the names the app's
// documents give them (appProps, uiLib, helperLib, gpsLib, query, userDB...).
// Tests build a fresh Guide per test.
#include <memory>

#include "platform/host/App.h"
#include "platform/host/System.h"

namespace valdoria {

class Guide : public platform::App {
public:
    Guide();
    ~Guide() override;

    // Called once by the host: makes the modules and runs start-up.
    void start(platform::System& system) override;

    platform::System& sys() const { return *sys_; }

    // Modules, added here as they are built (each a class of its own file under
    // app/<folder>/, constructed with the Guide):

private:
    platform::System* sys_ = nullptr;
};

// The factory the hosts and the test driver take.
std::unique_ptr<platform::App> makeGuide();

}  // namespace valdoria

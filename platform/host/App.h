#pragma once
// What a host runs: the app gets the System once, builds its modules and
// shows its first scene. It lives until the host stops.
#include <functional>
#include <memory>

namespace platform {

class System;

class App {
public:
    virtual ~App() = default;
    virtual void start(System& system) = 0;
};

using AppFactory = std::function<std::unique_ptr<App>()>;

}  // namespace platform

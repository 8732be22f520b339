#pragma once
// What a flow (or a test) can do to a running app, in either host.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class System;

class HostControl {
public:
    virtual ~HostControl() = default;
    virtual System& system() = 0;

    // Lets ms of (virtual or real) time pass, running everything due.
    virtual void wait(double ms) = 0;
    // Runs until no work is pending (posted work, worker jobs, transitions, scene
    // changes, one-shot timers due soon). False when it did not settle in time.
    virtual bool idle() = 0;
    // Writes the current frame to a PNG. False with a reason on failure.
    virtual bool snapshot(const std::string& path, std::string& error) = 0;
    // True once the app asked to stop (an exit step, or the window closed).
    virtual bool stopped() const = 0;
    virtual void stop() = 0;
};

}  // namespace platform

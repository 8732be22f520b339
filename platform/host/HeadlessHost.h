#pragma once
// The host for tests and automation: a virtual clock that only the driver
// moves, and frames rendered only when a snapshot is asked for.
#include <memory>

#include "platform/host/HostControl.h"
#include "platform/host/System.h"
#include "platform/render/Frame.h"
#include "platform/render/Renderer.h"

namespace platform {

class HeadlessHost : public HostControl {
public:
    // A one-shot timer due within this much virtual time still counts as pending work for idle().
    static constexpr double kIdleTimerHorizonMs = 2000;
    // idle() gives up after this much virtual time, or real time spent waiting for workers.
    static constexpr double kIdleMaxVirtualMs = 120000;
    static constexpr double kIdleMaxRealMs = 60000;

    HeadlessHost(SystemConfig config, WallTime start);
    ~HeadlessHost() override;

    System& system() override { return *system_; }
    VirtualClock& clock() { return *clock_; }
    void wait(double ms) override;
    bool idle() override;
    bool snapshot(const std::string& path, std::string& error) override;
    bool stopped() const override { return stopped_; }
    void stop() override { stopped_ = true; }

    // The current frame at the device's pixel size, drawn again only where the tree
    // changed; it stays the host's and changes at the next call.
    const Frame& drawFrame();
    // A copy of it.
    Frame renderFrame() { return drawFrame(); }

private:
    VirtualClock* clock_;
    std::unique_ptr<System> system_;
    std::unique_ptr<Renderer> renderer_;
    bool stopped_ = false;
};

}  // namespace platform

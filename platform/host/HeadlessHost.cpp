#include "platform/host/HeadlessHost.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {
// Pauses between looks at the post queue while only worker jobs are running.
constexpr double kWorkerPollMs = 10;
const Color kBackground{0, 0, 0, 1};
}  // namespace

HeadlessHost::HeadlessHost(SystemConfig config, WallTime start) {
    auto clock = std::make_unique<VirtualClock>(start);
    clock_ = clock.get();
    system_ = std::make_unique<System>(std::move(config), std::move(clock));
    renderer_ = std::make_unique<Renderer>(system_->pangoTextEngine());
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::wait(double ms) {
    EventLoop& loop = system_->loop();
    const double target = clock_->nowMs() + std::max(0.0, ms);
    loop.runDue();
    // Step from one due timer to the next, so that every timer (frames included)
    // sees the clock at its own due time.
    while (true) {
        auto next = loop.nextDue();
        if (!next || *next > target) break;
        clock_->setNowMs(*next);
        loop.runDue();
    }
    clock_->setNowMs(target);
    loop.runDue();
}

bool HeadlessHost::idle() {
    EventLoop& loop = system_->loop();
    const double virtualStart = clock_->nowMs();
    const auto realStart = std::chrono::steady_clock::now();
    while (true) {
        loop.runDue();
        bool busy = system_->animating();
        auto oneShot = loop.nextDue(true);
        bool timerSoon = oneShot && *oneShot - clock_->nowMs() <= kIdleTimerHorizonMs;
        int workers = loop.workInFlight();
        if (!busy && !timerSoon && workers == 0) return true;

        double realSpent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - realStart).count();
        if (clock_->nowMs() - virtualStart > kIdleMaxVirtualMs || realSpent > kIdleMaxRealMs) return false;

        if (!busy && !timerSoon) {
            // Only real work (network, unzip) is running: wait for it without moving time.
            loop.waitForPost(kWorkerPollMs);
            continue;
        }
        auto next = loop.nextDue();
        double step = next ? std::max(0.0, *next - clock_->nowMs()) : EventLoop::kFrameIntervalMs;
        wait(std::min(step, EventLoop::kFrameIntervalMs));
    }
}

const Frame& HeadlessHost::drawFrame() {
    const DeviceInfo& d = system_->device();
    double scale = d.pixelScale;
    // The renderer keeps its frame between snapshots and redraws only what changed.
    return renderer_->update(system_->stage(), static_cast<int>(std::lround(system_->stage().contentWidth() * scale)),
                             static_cast<int>(std::lround(system_->stage().contentHeight() * scale)), scale,
                             kBackground);
}

bool HeadlessHost::snapshot(const std::string& path, std::string& error) {
    const Frame& frame = drawFrame();
    if (!frame.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform

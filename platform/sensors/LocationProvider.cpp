#include "platform/sensors/LocationProvider.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

double wallSeconds(const Clock& clock) {
    return std::chrono::duration<double>(clock.wallNow().time_since_epoch()).count();
}

}  // namespace

LocationProvider::LocationProvider(EventLoop& loop) : loop_(loop) {
    // The tick runs for the provider's whole life and sends only while someone
    // listens, so a listener added at any time gets fixes without asking.
    tickTimer_ = loop_.setInterval(kUpdateIntervalMs, [this] { tick(); });
    // A position or route set before anyone listened goes to the first listener at once,
    // not a second later at the next tick.
    loop_.runtime().location.setOnFirstListener([this] {
        if (mode_ != Mode::None && !started_) positionChanged();
    });
}

LocationProvider::~LocationProvider() { loop_.runtime().location.setOnFirstListener(nullptr); }

bool LocationProvider::isSending() const { return started_ || !loop_.runtime().location.empty(); }

LocationEvent LocationProvider::currentEvent() const {
    LocationEvent ev;
    ev.timeSeconds = wallSeconds(loop_.clock());
    switch (mode_) {
        case Mode::None:
            ev.errorCode = kNoFixErrorCode;
            ev.errorMessage = kNoFixMessage;
            return ev;
        case Mode::Fixed:
            ev.latitude = latitude_;
            ev.longitude = longitude_;
            ev.altitude = altitude_;
            break;
        case Mode::Route:
            if (auto fix = routeFixAt(route_, loop_.clock().nowMs() - routeStartMs_)) {
                ev.latitude = fix->latitude;
                ev.longitude = fix->longitude;
                ev.speed = fix->speedMetersPerSecond;
                ev.direction = fix->directionDegrees;
            }
            break;
    }
    ev.accuracy = kAccuracyMeters;
    return ev;
}

void LocationProvider::setPosition(double latitude, double longitude, double altitude) {
    mode_ = Mode::Fixed;
    latitude_ = latitude;
    longitude_ = longitude;
    altitude_ = altitude;
    route_.clear();
    waypointTimer_.cancel();
    positionChanged();
}

void LocationProvider::setRoute(std::vector<RoutePoint> route) {
    std::stable_sort(route.begin(), route.end(), [](auto& a, auto& b) { return a.atMs < b.atMs; });
    route_ = std::move(route);
    if (route_.empty()) {
        setNoFix();
        return;
    }
    mode_ = Mode::Route;
    routeStartMs_ = loop_.clock().nowMs();
    positionChanged();
    armNextWaypoint();
}

void LocationProvider::setNoFix() {
    mode_ = Mode::None;
    route_.clear();
    waypointTimer_.cancel();
    positionChanged();
}

void LocationProvider::armNextWaypoint() {
    double elapsed = loop_.clock().nowMs() - routeStartMs_;
    auto next = std::find_if(route_.begin(), route_.end(), [&](auto& p) { return p.atMs > elapsed; });
    if (next == route_.end()) {
        waypointTimer_.cancel();
        return;
    }
    // A single-shot interval rather than a timeout: it counts among the ongoing
    // timers (like frames), so a driver waiting for idle does not walk the route.
    waypointTimer_ = loop_.setInterval(
        next->atMs - elapsed,
        [this] {
            // Already on the event thread: the new fix goes out now, after any still waiting.
            if (isSending()) {
                pending_.push_back(currentEvent());
                flushPending();
            }
            armNextWaypoint();
        },
        1);
}

void LocationProvider::positionChanged() {
    if (!isSending()) return;
    // The event is taken now, so two changes before the loop runs give two fixes.
    pending_.push_back(currentEvent());
    if (!pendingTimer_) pendingTimer_ = loop_.setTimeout(0, [this] { flushPending(); });
}

void LocationProvider::flushPending() {
    pendingTimer_.cancel();
    auto batch = std::exchange(pending_, {});
    for (auto& ev : batch) {
        ++eventsSent_;
        loop_.runtime().location.emit(ev);
    }
}

void LocationProvider::tick() {
    if (!isSending()) return;
    ++eventsSent_;
    loop_.runtime().location.emit(currentEvent());
}

}  // namespace platform

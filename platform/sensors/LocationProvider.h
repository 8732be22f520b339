#pragma once
// The location stand-in: a fixed position, a scripted route or no fix at all.
// While it is started (explicitly, or because someone listens on the loop's
// runtime().location) it sends a LocationEvent on the event thread once a
// second, and at once when the position changes or the first listener comes.
#include <deque>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/RuntimeEvents.h"
#include "platform/sensors/Route.h"

namespace platform {

class LocationProvider {
public:
    static constexpr double kUpdateIntervalMs = 1000;
    static constexpr double kAccuracyMeters = 10;
    static constexpr int kNoFixErrorCode = 1;
    static constexpr const char* kNoFixMessage = "no location fix";

    enum class Mode { None, Fixed, Route };

    // Starts with no fix.
    explicit LocationProvider(EventLoop& loop);
    ~LocationProvider();
    LocationProvider(const LocationProvider&) = delete;
    LocationProvider& operator=(const LocationProvider&) = delete;

    void setPosition(double latitude, double longitude, double altitude = 0);
    // Waypoints are sorted by time here; their times count from this call.
    void setRoute(std::vector<RoutePoint> route);
    // Listeners get error events until a position or a route is set.
    void setNoFix();

    // Sends even when nobody listens on runtime().location.
    void start() { started_ = true; }
    void stop() { started_ = false; }
    bool isStarted() const { return started_; }
    // Started, or listened to.
    bool isSending() const;

    Mode mode() const { return mode_; }
    // The event a listener would get now.
    LocationEvent currentEvent() const;
    long eventsSent() const { return eventsSent_; }

private:
    void positionChanged();
    void flushPending();
    void armNextWaypoint();
    void tick();

    EventLoop& loop_;
    Mode mode_ = Mode::None;
    bool started_ = false;
    double latitude_ = 0, longitude_ = 0, altitude_ = 0;
    std::vector<RoutePoint> route_;
    double routeStartMs_ = 0;
    std::deque<LocationEvent> pending_;
    long eventsSent_ = 0;
    Handle tickTimer_;
    Handle pendingTimer_;
    Handle waypointTimer_;
};

}  // namespace platform

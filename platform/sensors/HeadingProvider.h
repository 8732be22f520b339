#pragma once
// The compass stand-in: each new heading reaches runtime().heading on the event thread.
#include <deque>
#include <optional>

#include "platform/core/EventLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/RuntimeEvents.h"

namespace platform {

class HeadingProvider {
public:
    explicit HeadingProvider(EventLoop& loop) : loop_(loop) {}
    HeadingProvider(const HeadingProvider&) = delete;
    HeadingProvider& operator=(const HeadingProvider&) = delete;

    // Magnetic heading in degrees, any value (kept in [0, 360)); the geographic
    // one adds the declination, once one is set. Sent at the next turn of the loop.
    void setHeading(double magneticDegrees);
    // East of true north is positive; until it is set, events carry no true heading.
    void setDeclination(double degrees) { declination_ = degrees; }
    HeadingEvent current() const;

private:
    void flush();

    EventLoop& loop_;
    double magnetic_ = 0;
    std::optional<double> declination_;
    std::deque<HeadingEvent> pending_;
    Handle pendingTimer_;
};

}  // namespace platform

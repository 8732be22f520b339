/*
 * Turns each heading that is set into an event snapshot and queues it; a zero-delay loop timer
 * then emits the queue in order, so two changes before that turn give two events.
 */
#include "platform/sensors/HeadingProvider.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {

double normalizedDegrees(double deg) {
    // fmod keeps the sign of its argument: -90 stays -90 here and becomes 270 below.
    double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

}  // namespace

HeadingEvent HeadingProvider::current() const {
    HeadingEvent event{normalizedDegrees(magnetic_), std::nullopt};
    if (declination_) event.geographic = normalizedDegrees(magnetic_ + *declination_);
    return event;
}

void HeadingProvider::setHeading(double magneticDegrees) {
    magnetic_ = magneticDegrees;
    pending_.push_back(current());
    if (!pendingTimer_) pendingTimer_ = loop_.setTimeout(0, [this] { flush(); });
}

void HeadingProvider::flush() {
    pendingTimer_.detach();
    auto batch = std::exchange(pending_, {});
    for (auto& ev : batch) loop_.runtime().heading.emit(ev);
}

}  // namespace platform

#include "app/plugIns/statistics.h"

#include "app/Guide.h"

namespace valdoria {

namespace {
constexpr double kMsPerSecond = 1000;
}

void Statistics::init() {
    sending_ = guide_.gMainParams.doFlurry;
    sessionStartMs_ = guide_.sys().clock().nowMs();
    if (sending_) guide_.sys().analytics().init(guide_.config.analyticsKey);
}

void Statistics::logSessionTime() {
    if (!sending_) return;
    double seconds = (guide_.sys().clock().nowMs() - sessionStartMs_) / kMsPerSecond;
    guide_.sys().analytics().logEvent("SessionTime", {{"seconds", seconds}});
}

void Statistics::startApp(const std::string& type) {
    sessionStartMs_ = guide_.sys().clock().nowMs();
    if (sending_) guide_.sys().analytics().logEvent("StartApp", {{"type", type}});
}

void Statistics::performActionOnItem(const std::string& ref, const std::string& itemId) {
    if (sending_) guide_.sys().analytics().logEvent("ActionOnItem", {{"ref", ref}, {"itemId", itemId}});
}

}  // namespace valdoria

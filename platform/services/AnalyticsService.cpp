/*
 * Turns init and log calls into recorder entries; init sets the flag that logEvent checks to mark
 * early events, and the event count rises in either case.
 */
#include "platform/services/AnalyticsService.h"

namespace platform {

void AnalyticsService::init(const std::string& key) {
    key_ = key;
    initialized_ = true;
    recorder_.record("analytics.init", {{"key", key}});
}

void AnalyticsService::logEvent(const std::string& name, const nlohmann::json& params) {
    nlohmann::json fields = {{"name", name}, {"params", params.is_object() ? params : nlohmann::json::object()}};
    if (!isInitialized()) fields["beforeInit"] = true;
    ++eventsLogged_;
    recorder_.record("analytics.logEvent", std::move(fields));
}

}  // namespace platform

#include "app/GuideConfig.h"

namespace valdoria {

namespace {
void takeText(const nlohmann::json& settings, const char* name, std::string& field) {
    if (!settings.is_object()) return;
    auto found = settings.find(name);
    if (found != settings.end() && found->is_string()) field = found->get<std::string>();
}
}  // namespace

GuideConfig guideConfigFrom(const nlohmann::json& settings) {
    GuideConfig config;
    takeText(settings, "pushAppId", config.pushAppId);
    takeText(settings, "pushSenderNumber", config.pushSenderNumber);
    takeText(settings, "pushTagName", config.pushTagName);
    takeText(settings, "pushTagValue", config.pushTagValue);
    takeText(settings, "analyticsKey", config.analyticsKey);
    takeText(settings, "launchUrl", config.launchUrl);
    return config;
}

}  // namespace valdoria

/*
 * Builds the configuration in layers: the struct's defaults, then the config file, then the
 * caller's settings, each layer overwriting just the members it holds as text. A missing or
 * malformed file, or a member of the wrong type, leaves the value of the layer below in place.
 */
#include "app/GuideConfig.h"

#include <system_error>

#include "platform/core/Console.h"
#include "platform/storage/AtomicFile.h"

namespace valdoria {

namespace {
// Leaves field alone unless settings is an object with a text of this name. A pushTagValue given
// as the number 5 is ignored, while an empty text counts and replaces the default.
void takeText(const nlohmann::json& settings, const char* name, std::string& field) {
    if (!settings.is_object()) return;
    auto found = settings.find(name);
    if (found != settings.end() && found->is_string()) field = found->get<std::string>();
}

// A member added to GuideConfig keeps its default, whatever the file or the settings say, until it
// gets a line here.
void takeAll(const nlohmann::json& settings, GuideConfig& config) {
    takeText(settings, "pushAppId", config.pushAppId);
    takeText(settings, "pushSenderNumber", config.pushSenderNumber);
    takeText(settings, "pushTagName", config.pushTagName);
    takeText(settings, "pushTagValue", config.pushTagValue);
    takeText(settings, "analyticsKey", config.analyticsKey);
    takeText(settings, "launchUrl", config.launchUrl);
    takeText(settings, "analyticsKeyAndroid", config.analyticsKeyAndroid);
    takeText(settings, "contentBase", config.contentBase);
    takeText(settings, "weatherBase", config.weatherBase);
    takeText(settings, "weatherKey", config.weatherKey);
    takeText(settings, "backendUrl", config.backendUrl);
    takeText(settings, "backendAppId", config.backendAppId);
    takeText(settings, "backendRestKey", config.backendRestKey);
    takeText(settings, "publisherWebAddress", config.publisherWebAddress);
    takeText(settings, "supportAddress", config.supportAddress);
    takeText(settings, "twitterConsumerKey", config.twitterConsumerKey);
    takeText(settings, "twitterConsumerSecret", config.twitterConsumerSecret);
}
}  // namespace

GuideConfig guideConfigFrom(const nlohmann::json& settings) {
    GuideConfig config;
    takeAll(settings, config);
    return config;
}

GuideConfig guideConfigFrom(const nlohmann::json& settings, const std::filesystem::path& configFile) {
    GuideConfig config;
    std::error_code ec;
    // The error_code overload answers false instead of throwing when the lookup fails. An empty
    // path skips the file without a console line.
    if (!configFile.empty() && std::filesystem::is_regular_file(configFile, ec)) {
        auto text = platform::readFile(configFile);
        // With exceptions off, a parse error gives a discarded value, and a failed read gives
        // null. Neither is an object, so both end in the console line below.
        auto file = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (file.is_object()) takeAll(file, config);
        else platform::consoleLog("config: " + configFile.string() + " is not a JSON object; the built-in values apply");
    }
    // Applied last so that it wins: with contentBase in both the file and settings, the one in
    // settings stays.
    takeAll(settings, config);
    return config;
}

std::filesystem::path guideConfigFileBesideBinary() {
    std::error_code ec;
    // On Linux this link names the running executable. Where it cannot be read, the empty path
    // returned means that no config file is looked for.
    auto binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return binary.parent_path() / kGuideConfigFileName;
}

}  // namespace valdoria

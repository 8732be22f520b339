/*
 * Turns the loose JSON of a notification into optional texts, then picks from them the one scene
 * to open. Parsing accepts nearly anything; the choice goes by which field is present, and only a
 * web address has its content checked.
 */
#include "app/PushPayload.h"

#include "platform/core/Console.h"
#include "platform/native/UrlSchemes.h"

namespace valdoria {

namespace {

// Passed as poiType, which tells the shared item scene whether poiId is a place or an event.
constexpr int kPlace = 0;
constexpr int kEvent = 1;

std::optional<std::string> textField(const nlohmann::json& data, const char* name) {
    auto found = data.find(name);
    if (found == data.end() || found->is_null()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    // By default dump() throws on invalid UTF-8; the replace handler substitutes the bad bytes
    // instead. The number 42 becomes "42".
    return found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

PushPayload PushPayload::fromJson(const nlohmann::json& data) {
    PushPayload payload;
    if (!data.is_object()) return payload;
    payload.boxTitle = textField(data, "boxTitle");
    payload.boxMsg = textField(data, "boxMsg");
    payload.goPoi = textField(data, "goPoi");
    payload.goEvent = textField(data, "goEvent");
    payload.goURL = textField(data, "goURL");
    return payload;
}

std::optional<PushTarget> pushTargetOf(const PushPayload& payload) {
    // Presence decides, not content: with goPoi "12" and goEvent "7" the place 12 opens, and an
    // empty goPoi would still win over the event.
    if (payload.goPoi) {
        return PushTarget{"pushPoi", *payload.goPoi, "screens.displayPOI", {{"poiId", *payload.goPoi}, {"poiType", kPlace}}};
    }
    if (payload.goEvent) {
        return PushTarget{"pushEvent", *payload.goEvent, "screens.displayPOI",
                          {{"poiId", *payload.goEvent}, {"poiType", kEvent}}};
    }
    if (payload.goURL) {
        if (!platform::isWebUrl(*payload.goURL)) {
            platform::consoleLog("push: ignored goURL \"" + *payload.goURL + "\": only http and https addresses are opened");
            return std::nullopt;
        }
        return PushTarget{"pushUrl", *payload.goURL, "screens.embedWebsite", {{"url", *payload.goURL}}};
    }
    return std::nullopt;
}

}  // namespace valdoria

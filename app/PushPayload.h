#pragma once
// The additional data of a push notification and what its Yes button opens.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace valdoria {

struct PushPayload {
    // Shown as they arrive: they are not localisation keys. An empty text is present.
    std::optional<std::string> boxTitle, boxMsg;
    // The item to open: a place id, an event id or a web address.
    std::optional<std::string> goPoi, goEvent, goURL;

    // Fields other than these are ignored; a null field is absent, a number is taken as its text.
    static PushPayload fromJson(const nlohmann::json& data);
};

// Where the Yes button of a notification leads.
struct PushTarget {
    std::string ref;     // the analytics reference: "pushPoi", "pushEvent" or "pushUrl"
    std::string itemId;  // the id or the address
    std::string scene;
    nlohmann::json params;
};

// The first present of goPoi, goEvent and goURL, in that order. A goURL that is
// not an http or https address is ignored (with a console line), as if absent:
// the web page would otherwise be asked to open any scheme a sender chose.
std::optional<PushTarget> pushTargetOf(const PushPayload& payload);

}  // namespace valdoria

#pragma once
// Values of the build that the guide hands to outside services: the push
// service's identifiers and start tag, and the analytics key. They are settings,
// not literals in the modules, so an edition or a test can give its own through
// the host's launch settings.
#include <string>

#include <nlohmann/json.hpp>

namespace valdoria {

struct GuideConfig {
    // A UUID in text form: 32 hexadecimal digits in groups of 8, 4, 4, 4 and 12.
    std::string pushAppId = "6f0c1a52-3d7e-4b89-a1c4-9e2d5b7f8a03";
    // Twelve decimal digits.
    std::string pushSenderNumber = "418205736914";
    // The tag sent to the push service at every start.
    std::string pushTagName = "version";
    std::string pushTagValue = "5.0";
    std::string analyticsKey = "VALDORIA-GUIDE-ANALYTICS";
    // The link the app was launched with, if any; start-up only writes it to the console.
    std::string launchUrl;
};

// The defaults above, each replaced by a text member of the same name in settings.
GuideConfig guideConfigFrom(const nlohmann::json& settings);

}  // namespace valdoria

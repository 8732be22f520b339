#pragma once
// Values of the build that the guide hands to outside services: the push
// service's identifiers and start tag, the analytics keys, the content server's
// base address and the weather service's address and key. They are settings, not
// literals in the modules, so an edition or a test can give its own: a config file
// beside the binary replaces the defaults, and the host's launch settings (the
// command line's --content-base is "contentBase") replace both.
#include <filesystem>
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
    // The analytics keys: one for Android, one for every other platform; 20 capital letters and digits.
    std::string analyticsKeyAndroid = "VALDORIAGUIDE2026AND";
    std::string analyticsKey = "VALDORIAGUIDE2026IOS";
    // The content server and its storage bucket: the versions file is read below it.
    std::string contentBase = "http://127.0.0.1:8765";
    // The daily forecast service and the account key it is asked with (32 hexadecimal digits).
    std::string weatherBase = "https://api.openweathermap.org";
    std::string weatherKey = "00000000000000000000000000000000";
    // The backend (Parse REST API) up to its mount path, and the application id and REST key
    // that every request carries (40 letters and digits each): the local server's by default.
    // The backend's master key is never given to the app.
    std::string backendUrl = "http://127.0.0.1:1337/parse";
    std::string backendAppId = "valdoriaGuideLocalAppId20261227000000000";
    std::string backendRestKey = "valdoriaGuideLocalRestKey202612270000000";
    // The guide's publisher, whose web address ends a shared tweet, SMS and mail.
    std::string publisherWebAddress = "https://www.valdoria-guide.example";
    // Where the support form's message is mailed.
    std::string supportAddress = "support@valdoria-guide.example";
    // The second social network's consumer key and secret (22 and 42 letters and digits).
    std::string twitterConsumerKey = "valdoriaGuideTwKey2026";
    std::string twitterConsumerSecret = "valdoriaGuideTwitterConsumerSecret20261227";
    // The link the app was launched with, if any; start-up only writes it to the console.
    std::string launchUrl;
};

// The config file beside the binary: a JSON object with any of the members above.
inline constexpr const char* kGuideConfigFileName = "valdoria.config.json";

// The defaults above, each replaced by a text member of the same name in settings.
GuideConfig guideConfigFrom(const nlohmann::json& settings);
// The defaults, then the members of the config file (when it exists and holds an object),
// then those of settings.
GuideConfig guideConfigFrom(const nlohmann::json& settings, const std::filesystem::path& configFile);
// Where the config file of the running binary is: beside it.
std::filesystem::path guideConfigFileBesideBinary();

}  // namespace valdoria

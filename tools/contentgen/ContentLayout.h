#pragma once
// Where the content server's files lie, relative to the output folder, and what the
// packages are called. The app reads the versions file from the content base
// followed by kVersionsFile and each package from `path` + "/" + language + "/" +
// name + ".zip", where `path` is the base followed by "/" + kPackagesFolder.
#include <string>
#include <vector>

namespace valdoria::contentgen {

inline constexpr const char* kVersionsFile = "valdoria/db/dbVersions5.1";
inline constexpr const char* kPackagesFolder = "valdoria/content";
// Remote pictures of places and events, fetched by the app's image pool.
inline constexpr const char* kPicturesFolder = "valdoria/pictures";
// The content format number that the app accepts.
inline constexpr int kContentFormat = 4;

inline const std::vector<std::string>& contentLanguages() {
    static const std::vector<std::string> languages = {"fr", "en"};
    return languages;
}

// The packages that the app's update downloads, in its download order, then the
// travel offers, which the offers screen fetches itself.
inline const std::vector<std::string>& packageNames() {
    static const std::vector<std::string> names = {"data",        "newFeatures", "events",      "iCircuit", "ads",
                                                   "whereAreYou", "helpAndInfo", "regionsInfo", "travelOffer"};
    return names;
}

// Remote pictures drawn for each theme letter (and "k" for events).
inline constexpr int kPicturesPerTheme = 6;

inline std::string itemPictureName(char theme, int index) {
    return std::string("item-") + theme + "-" + std::to_string(index) + ".jpg";
}

}  // namespace valdoria::contentgen

#pragma once
// The stops of a downloaded circuit: every row of table `poi` of the package's stop
// database for one language, in the order of their ranks.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace valdoria {

// A row of a circuit package's stop database. Texts are as stored (an empty text is
// kept: for the picture, audio and video entries it means none); the position is
// present only when both coordinates read as numbers.
struct CircuitStopRow {
    std::optional<std::string> rang, name, img, audio, video, info, oHour, moreInfo, address, city, zip, phone,
        email, web, id, uId;
    std::optional<double> lat, lon;
    // Always the empty text: the map's pin filter reads every stop.
    std::string eCat;

    bool hasPosition() const { return lat.has_value(); }
};

// Ranks compare as numbers when both read as numbers ("10" after "9"), numbers before
// texts, texts by their bytes; a missing rank goes last. Equal ranks keep their order.
bool rankBefore(const std::optional<std::string>& a, const std::optional<std::string>& b);

// The stops, sorted by rank when the first row has one; empty when the file is missing,
// cannot be opened or has no table `poi`.
std::vector<CircuitStopRow> loadCircuitStops(const std::filesystem::path& stopDatabase);

// The non-empty entries of a comma-separated list (pictures of a stop).
std::vector<std::string> listEntries(const std::optional<std::string>& list);

}  // namespace valdoria

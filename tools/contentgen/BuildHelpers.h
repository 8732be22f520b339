#pragma once
// Small pieces shared by the builders of places, events and the other tables.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/contentgen/Random.h"
#include "tools/contentgen/Territory.h"
#include "tools/contentgen/World.h"

namespace valdoria::contentgen {

// Hands out the codes of a list in order until each was used once, then at random,
// so that a small scale still uses every code of every label table.
class CodeCycler {
public:
    explicit CodeCycler(std::vector<std::string> codes) : codes_(std::move(codes)) {}
    const std::string& next(Random& rng) { return used_ < codes_.size() ? codes_[used_++] : rng.pick(codes_); }
    // count different codes, kept in the order of the list, joined by commas.
    std::string list(Random& rng, int count) {
        std::vector<std::string> picked;
        for (int tries = 0; static_cast<int>(picked.size()) < count && tries < count * 4; ++tries) {
            const std::string& code = next(rng);
            if (std::find(picked.begin(), picked.end(), code) == picked.end()) picked.push_back(code);
        }
        std::sort(picked.begin(), picked.end(), [this](const std::string& a, const std::string& b) {
            return std::find(codes_.begin(), codes_.end(), a) < std::find(codes_.begin(), codes_.end(), b);
        });
        return joinCodes(picked);
    }
    static std::string joinCodes(const std::vector<std::string>& codes) {
        std::string out;
        for (const auto& c : codes) out += (out.empty() ? "" : ",") + c;
        return out;
    }

private:
    std::vector<std::string> codes_;
    std::size_t used_ = 0;
};

// Largest offset from a city centre, in degrees (about 9 km north-south, 7 km east-west here).
inline constexpr double kNearCityLat = 0.08;
inline constexpr double kNearCityLon = 0.09;
inline constexpr int kPlacementTries = 12;

// Rounds to six decimals (about 10 cm), the precision the content keeps.
inline double roundDegrees(double value) {
    double scaled = value * 1e6;
    return static_cast<double>(static_cast<long long>(scaled + (scaled >= 0 ? 0.5 : -0.5))) / 1e6;
}

// A point near the city that the app's region lookup places in the city's own region.
inline GeoPoint nearCity(const City& city, const Territory& territory, Random& rng) {
    for (int i = 0; i < kPlacementTries; ++i) {
        GeoPoint p{roundDegrees(city.position.lat + rng.between(-kNearCityLat, kNearCityLat)),
                   roundDegrees(city.position.lon + rng.between(-kNearCityLon, kNearCityLon))};
        if (territory.regionAt(p) == city.regionId) return p;
    }
    return city.position;
}

inline std::string phoneNumber(Random& rng) {
    static const std::vector<std::string> areaCodes = {"819", "450", "873"};
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%s) 555-%04d", rng.pick(areaCodes).c_str(), rng.between(100, 9999));
    return buf;
}

inline std::string postalCode(Random& rng) {
    static const char* letters = "ABCEGHJKLMNPRSTVXY";
    auto letter = [&] { return letters[rng.between(0, 17)]; };
    std::string out;
    out += letter();
    out += static_cast<char>('0' + rng.between(0, 9));
    out += letter();
    out += ' ';
    out += static_cast<char>('0' + rng.between(0, 9));
    out += letter();
    out += static_cast<char>('0' + rng.between(0, 9));
    return out;
}

// Web and mail addresses on the reserved ".example" domain, so none can reach a real site.
inline std::string webAddress(const std::string& slug) { return "https://www." + slug + ".example/"; }
inline std::string mailAddress(const std::string& slug) { return "info@" + slug + ".example"; }

inline const City& pickCity(const Territory& territory, Random& rng) { return rng.pick(territory.cities); }

}  // namespace valdoria::contentgen

/*
 * Reads the territory from JSON and answers which region a point lies in. load returns either a
 * complete Territory or nothing, with a message in error, so a half-read one is not handed out.
 * The lookups then work on the loaded lists: regionAt tries the regions in turn through
 * isInRegion, which finds the ring by id through region.
 */
#include "tools/contentgen/Territory.h"

#include <nlohmann/json.hpp>

#include "platform/storage/JsonFile.h"

namespace valdoria::contentgen {

namespace {

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

GeoPoint point(const nlohmann::json& j) { return {j.at("lat").get<double>(), j.at("lon").get<double>()}; }

}  // namespace

std::optional<Territory> Territory::load(const std::filesystem::path& file, std::string* error) {
    std::string why;
    auto doc = platform::loadJson(file, &why);
    if (!doc) {
        fail(error, "cannot read the territory " + file.string() + ": " + why);
        return std::nullopt;
    }
    // at() and get() throw on a missing key or a wrong type, so one handler covers the whole
    // document.
    try {
        Territory t;
        t.name = doc->at("name").get<std::string>();
        t.centre = point(doc->at("centre"));
        for (const auto& r : doc->at("regions")) {
            Region region{r.at("id").get<int>(), r.at("key").get<std::string>(), r.at("nameFr").get<std::string>(),
                          r.at("nameEn").get<std::string>(), {}};
            for (const auto& p : r.at("ring")) region.ring.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
            // A triangle A, B, C is stored closed as A, B, C, A, so four points are the least that
            // can enclose an area.
            if (region.ring.size() < 4) {
                fail(error, "region " + region.key + " has no usable ring");
                return std::nullopt;
            }
            t.regions.push_back(std::move(region));
        }
        for (const auto& c : doc->at("cities")) {
            t.cities.push_back({c.at("name").get<std::string>(), c.at("regionId").get<int>(),
                                {c.at("lat").get<double>(), c.at("lon").get<double>()}});
        }
        if (t.regions.empty() || t.cities.empty()) {
            fail(error, "the territory has no regions or no cities");
            return std::nullopt;
        }
        return t;
    } catch (const nlohmann::json::exception& e) {
        fail(error, std::string("the territory file does not have the expected shape: ") + e.what());
        return std::nullopt;
    }
}

// The pointer leads into regions and is valid only while that list is unchanged; it is null when
// no id matches.
const Region* Territory::region(int id) const {
    for (const auto& r : regions) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

bool Territory::isInRegion(const GeoPoint& p, int regionId) const {
    const Region* r = region(regionId);
    if (!r) return false;
    bool inside = false;
    const auto& ring = r->ring;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const GeoPoint& a = ring[i];
        const GeoPoint& b = ring[j];
        // An edge counts only if its ends lie on different sides of the point's latitude, which
        // also keeps the divisor from being zero. Take a square from 0 to 10 both ways and a point
        // at lat 5, lon 5: the sides at lon 0 and 10 qualify, only the second lies beyond the
        // point, and inside flips once to true. At lon 12 neither does, so it stays false.
        if ((a.lat > p.lat) != (b.lat > p.lat) &&
            p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon) {
            inside = !inside;
        }
    }
    return inside;
}

std::optional<int> Territory::regionAt(const GeoPoint& p) const {
    for (const auto& r : regions) {
        if (isInRegion(p, r.id)) return r.id;
    }
    return std::nullopt;
}

}  // namespace valdoria::contentgen

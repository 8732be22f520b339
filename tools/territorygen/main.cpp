// Writes data/territory.json: the sample territory of Valdoria, its regions with
// their border rings and its cities. The output is committed; this program only
// documents how it was made and lets it be made again byte for byte:
//
//   g++ -std=c++20 -O2 -o /tmp/territorygen tools/territorygen/main.cpp
//   /tmp/territorygen > data/territory.json
//
// The territory is about 250 km across, centred on the native map's starting
// point. It is cut into three rows of cells (four in the south, three in the
// middle and the north); each border is a smooth wiggly line that both of its
// regions take point for point, so neighbours share their borders exactly.
// One deliberate bump of the central region reaches into its eastern neighbour:
// the two rings overlap there and the region listed first wins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kCentreLat = 45.9973606;
constexpr double kCentreLon = -73.2766034;
// Half sides in degrees: 1.125 degrees of latitude and 1.62 of longitude at 46
// degrees north are both about 125 km.
constexpr double kHalfLat = 1.125;
constexpr double kHalfLon = 1.62;

constexpr int kHorizontalSamples = 40;  // samples of each east-west border across the territory
constexpr int kVerticalSamples = 10;    // samples of each north-south border within a row
constexpr double kHorizontalWiggle = 0.035;  // of the territory's height
constexpr double kVerticalWiggle = 0.03;     // of the territory's width
constexpr double kBumpLon = 0.09;            // degrees the overlap bump reaches east
constexpr int kCitiesPerRegion = 5;
constexpr double kCityMarginDeg = 0.05;      // a city stays this far inside its region
constexpr double kCitySpacingDeg = 0.12;     // and this far from the other cities

// Rows from south to north; each lists its column edges in [0, 1], west to east.
const std::vector<std::vector<double>> kRowColumns = {
    {0.0, 0.27, 0.52, 0.76, 1.0},
    {0.0, 0.34, 0.66, 1.0},
    {0.0, 0.40, 0.71, 1.0},
};

struct RegionName {
    int id;
    const char* key;
    const char* nameFr;
    const char* nameEn;
    const char* cities[kCitiesPerRegion];
};

// Cells in row order (south west to north east) and the region each one is.
const RegionName kRegions[] = {
    {4, "cotedesormes", "Côte-des-Ormes", "Elm Coast",
     {"Saint-Aubin-des-Prés", "Ormeville", "Anse-Bélisaire", "Sainte-Clothaire", "Prés-Dorval"}},
    {5, "plainesdarvel", "Plaines-d'Arvel", "Arvel Plains",
     {"Arvel", "Saint-Gildas-des-Blés", "Champvernay", "Moulin-Tessier", "Sainte-Hermance"}},
    {6, "boisdemarechine", "Bois-de-Maréchine", "Maréchine Woods",
     {"Maréchine", "Clairbois", "Saint-Léandre-des-Pins", "Fourche-Audrey", "Sapinval"}},
    {7, "terresdelaurore", "Terres-de-l'Aurore", "Dawn Lands",
     {"Aurorville", "Saint-Isidore-du-Levant", "Baie-Ombrelle", "Lévanie", "Sainte-Rosine-des-Rives"}},
    {3, "lacorvanne", "Pays-du-Lac-Orvanne", "Lake Orvanne Country",
     {"Havre-Orvanne", "Lac-Tessière", "Sainte-Aveline", "Pointe-aux-Grèbes", "Saint-Méloir-du-Lac"}},
    {1, "valdesbrumes", "Val-des-Brumes", "Misty Vale",
     {"Brumeval", "Sainte-Orlane", "Coteaux-Gris", "Pont-Mélisse", "Saint-Firmin-des-Saules"}},
    {2, "rivieresauxherons", "Rivière-aux-Hérons", "Heron River",
     {"Héronnière", "Gué-Valcourt", "Saint-Anselme-des-Battures", "Rapides-Coulombe", "Île-Verdelle"}},
    {8, "plateaudescerfs", "Plateau-des-Cerfs", "Deer Plateau",
     {"Notre-Dame-des-Cerfs", "Hautemarche", "Saint-Rémi-des-Landes", "Brandeval", "Lac-aux-Biches-Rousses"}},
    {9, "montsargentes", "Monts-Argentés", "Silver Hills",
     {"Argentière-des-Monts", "Sainte-Ysolde", "Col-Marval", "Roche-Alvine", "Saint-Fulbert-des-Crêtes"}},
    {10, "hautesaulaie", "Haute-Saulaie", "Upper Willowlands",
     {"Saulaie", "Sainte-Édith-des-Osiers", "Vallon-Frênette", "Bourg-Aubrac", "Saint-Narcisse-des-Joncs"}},
};

struct Pt {
    double x, y;  // x west to east, y south to north, both in [0, 1] of the territory
};

double lonOf(double x) { return kCentreLon + (2 * x - 1) * kHalfLon; }
double latOf(double y) { return kCentreLat + (2 * y - 1) * kHalfLat; }

// The y of east-west border k (0 south edge, 3 north edge) at x.
double borderY(int k, double x) {
    double phase = 1.7 * k + 0.4;
    double wiggle = 0.6 * std::sin(2 * M_PI * (1.3 + 0.2 * k) * x + phase) +
                    0.4 * std::sin(2 * M_PI * (3.1 - 0.3 * k) * x + 2 * phase);
    return k / 3.0 + kHorizontalWiggle * wiggle;
}

// The x of the north-south border at column edge c of row r, at fraction s from its south end.
// It ends exactly on c at both ends so it meets the east-west borders at known points.
double borderX(int r, double c, double s) {
    double phase = 2.3 * r + 5.1 * c;
    double wiggle = std::sin(M_PI * s) * (0.7 * std::sin(2 * M_PI * 1.5 * s + phase) + 0.3 * std::sin(2 * M_PI * 3.5 * s));
    return c + kVerticalWiggle * wiggle;
}

// The x positions at which east-west border k is sampled: a regular grid and every column
// edge of the rows on either side of it, so both neighbours share every vertex.
std::vector<double> borderSamples(int k) {
    std::set<double> xs;
    for (int i = 0; i <= kHorizontalSamples; ++i) xs.insert(double(i) / kHorizontalSamples);
    for (int r : {k - 1, k})
        if (r >= 0 && r < int(kRowColumns.size()))
            for (double c : kRowColumns[r]) xs.insert(c);
    return {xs.begin(), xs.end()};
}

std::vector<Pt> horizontalPart(int k, double fromX, double toX) {
    std::vector<Pt> pts;
    for (double x : borderSamples(k))
        if (x >= std::min(fromX, toX) && x <= std::max(fromX, toX)) pts.push_back({x, borderY(k, x)});
    if (fromX > toX) std::reverse(pts.begin(), pts.end());
    return pts;
}

// From the south end to the north end, both ends excluded.
std::vector<Pt> verticalPart(int r, double c) {
    std::vector<Pt> pts;
    for (int i = 1; i < kVerticalSamples; ++i) {
        double s = double(i) / kVerticalSamples;
        double y0 = borderY(r, c), y1 = borderY(r + 1, c);
        pts.push_back({borderX(r, c, s), y0 + (y1 - y0) * s});
    }
    return pts;
}

struct LatLon {
    double lat, lon;
};

double round6(double v) { return std::round(v * 1e6) / 1e6; }

// Counter-clockwise on the map: south border west to east, east border up, north border back, west border down.
std::vector<LatLon> cellRing(int r, int col, bool bumpEast) {
    double x0 = kRowColumns[r][col], x1 = kRowColumns[r][col + 1];
    std::vector<Pt> pts = horizontalPart(r, x0, x1);
    std::vector<Pt> east = verticalPart(r, x1);
    if (bumpEast)
        for (size_t i = 3; i <= 5; ++i) east[i].x += kBumpLon / (2 * kHalfLon);
    pts.insert(pts.end(), east.begin(), east.end());
    std::vector<Pt> north = horizontalPart(r + 1, x1, x0);
    pts.insert(pts.end(), north.begin(), north.end());
    std::vector<Pt> west = verticalPart(r, x0);
    pts.insert(pts.end(), west.rbegin(), west.rend());
    pts.push_back(pts.front());
    std::vector<LatLon> ring;
    for (const Pt& p : pts) ring.push_back({round6(latOf(p.y)), round6(lonOf(p.x))});
    return ring;
}

bool insideRing(const std::vector<LatLon>& ring, double lat, double lon) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const LatLon &a = ring[i], &b = ring[j];
        if ((a.lat > lat) != (b.lat > lat) && lon < (b.lon - a.lon) * (lat - a.lat) / (b.lat - a.lat) + a.lon)
            inside = !inside;
    }
    return inside;
}

struct Region {
    RegionName name;
    std::vector<LatLon> ring;
};

// The first region in list order whose ring holds the point, as the app decides.
int regionAt(const std::vector<Region>& regions, double lat, double lon) {
    for (const Region& r : regions)
        if (insideRing(r.ring, lat, lon)) return r.name.id;
    return 0;
}

// A small deterministic generator, so the output never depends on the library's random engine.
struct Lcg {
    uint64_t state;
    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }
};

struct City {
    std::string name;
    int regionId;
    double lat, lon;
};

std::string pointText(double lat, double lon) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.6f, %.6f]", lat, lon);
    return buf;
}

}  // namespace

int main() {
    std::vector<Region> regions;
    size_t cell = 0;
    for (size_t r = 0; r < kRowColumns.size(); ++r)
        for (size_t col = 0; col + 1 < kRowColumns[r].size(); ++col, ++cell) {
            const RegionName& n = kRegions[cell];
            regions.push_back({n, cellRing(int(r), int(col), n.id == 1)});
        }
    std::sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) { return a.name.id < b.name.id; });

    // The middle of the bump: inside region 1 and region 2 at once.
    double bumpY = borderY(1, 0.66) + (borderY(2, 0.66) - borderY(1, 0.66)) * 0.5;
    double bumpLat = round6(latOf(bumpY));
    double bumpLon = round6(lonOf(borderX(1, 0.66, 0.5)) + kBumpLon / 2);

    std::vector<City> cities;
    Lcg rng{20240601};
    for (const Region& region : regions) {
        double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
        for (const LatLon& p : region.ring) {
            minLat = std::min(minLat, p.lat), maxLat = std::max(maxLat, p.lat);
            minLon = std::min(minLon, p.lon), maxLon = std::max(maxLon, p.lon);
        }
        for (int i = 0; i < kCitiesPerRegion; ++i) {
            double lat = kCentreLat, lon = kCentreLon;
            bool atCentre = region.name.id == 1 && i == 0;  // the main town stands on the map's centre
            for (int attempt = 0; !atCentre; ++attempt) {
                if (attempt > 100000) {
                    std::fprintf(stderr, "no room for %s\n", region.name.cities[i]);
                    return 1;
                }
                lat = round6(minLat + (maxLat - minLat) * rng.next());
                lon = round6(minLon + (maxLon - minLon) * rng.next());
                bool fits = true;
                for (double dLat : {-kCityMarginDeg, 0.0, kCityMarginDeg})
                    for (double dLon : {-kCityMarginDeg, 0.0, kCityMarginDeg})
                        fits = fits && regionAt(regions, lat + dLat, lon + dLon) == region.name.id;
                for (const City& c : cities) fits = fits && std::hypot(c.lat - lat, c.lon - lon) >= kCitySpacingDeg;
                if (fits) break;
            }
            if (regionAt(regions, lat, lon) != region.name.id) {
                std::fprintf(stderr, "%s is outside its region\n", region.name.cities[i]);
                return 1;
            }
            cities.push_back({region.name.cities[i], region.name.id, lat, lon});
        }
    }

    std::printf("{\n");
    std::printf("  \"name\": \"Valdoria\",\n");
    std::printf("  \"comment\": \"Generated by tools/territorygen. Rings are closed (the last point repeats the first), "
                "points are [lat, lon] in degrees. Regions are tried in list order: the first ring that holds a point "
                "gives its region.\",\n");
    std::printf("  \"centre\": {\"lat\": %.7f, \"lon\": %.7f},\n", kCentreLat, kCentreLon);
    std::printf("  \"bounds\": {\"latMin\": %.6f, \"latMax\": %.6f, \"lonMin\": %.6f, \"lonMax\": %.6f},\n",
                kCentreLat - kHalfLat, kCentreLat + kHalfLat, kCentreLon - kHalfLon, kCentreLon + kHalfLon);
    std::printf("  \"ringsClosed\": true,\n");
    std::printf("  \"overlaps\": [{\"firstId\": 1, \"secondId\": 2, \"sample\": %s}],\n",
                pointText(bumpLat, bumpLon).c_str());
    std::printf("  \"regions\": [\n");
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        const City* seat = nullptr;
        for (const City& c : cities)
            if (c.regionId == r.name.id) {
                seat = &c;
                break;
            }
        std::printf("    {\"id\": %d, \"key\": \"%s\", \"nameFr\": \"%s\", \"nameEn\": \"%s\",\n", r.name.id,
                    r.name.key, r.name.nameFr, r.name.nameEn);
        std::printf("     \"seat\": {\"lat\": %.6f, \"lon\": %.6f},\n", seat->lat, seat->lon);
        std::printf("     \"ring\": [");
        for (size_t p = 0; p < r.ring.size(); ++p)
            std::printf("%s%s", p ? (p % 4 ? ", " : ",\n              ") : "",
                        pointText(r.ring[p].lat, r.ring[p].lon).c_str());
        std::printf("]}%s\n", i + 1 < regions.size() ? "," : "");
    }
    std::printf("  ],\n");
    std::printf("  \"cities\": [\n");
    for (size_t i = 0; i < cities.size(); ++i)
        std::printf("    {\"name\": \"%s\", \"regionId\": %d, \"lat\": %.6f, \"lon\": %.6f}%s\n", cities[i].name.c_str(),
                    cities[i].regionId, cities[i].lat, cities[i].lon, i + 1 < cities.size() ? "," : "");
    std::printf("  ]\n}\n");
    return 0;
}

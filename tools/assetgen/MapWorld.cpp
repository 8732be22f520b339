/*
 * Builds the vector world from two sources: a JSON territory file gives the region rings, seats
 * and cities, while the water and the river come from coordinates written here. Control starts in
 * loadMapWorld, which reads the file first and adds the drawn shapes only once parsing has
 * succeeded. The roads are worked out last, because they depend on the finished city list. The
 * shapes use sines with fixed seeds instead of random numbers, so the same territory file gives
 * the same world on each run.
 */
#include "tools/assetgen/MapWorld.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace assetgen {

namespace {

// A wobbly ring around a centre: radii in degrees of latitude (longitude is widened
// by the latitude's cosine, so the shape keeps its look on the map).
std::vector<LatLon> blob(LatLon centre, double radiusLat, double stretch, double turn, unsigned seed) {
    constexpr int kPoints = 72;
    // A degree of longitude shrinks with the cosine of the latitude: at 45 degrees the factor is
    // about 1.41.
    const double lonScale = 1 / std::cos(centre.lat * M_PI / 180);
    std::vector<LatLon> ring;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * M_PI * i / kPoints;
        // The angle's multipliers are whole numbers, so the wobble has the same value at 0 and at
        // a full turn and the ring closes without a step.
        const double wobble = 1 + 0.18 * std::sin(3 * a + seed) + 0.09 * std::sin(7 * a + 2 * seed) +
                              0.05 * std::sin(13 * a + 3 * seed);
        const double dx = std::cos(a) * radiusLat * stretch * wobble, dy = std::sin(a) * radiusLat * wobble;
        const double rx = dx * std::cos(turn) - dy * std::sin(turn), ry = dx * std::sin(turn) + dy * std::cos(turn);
        // The widening comes after the turn; done before it, a turned shape would be skewed.
        ring.push_back({centre.lat + ry, centre.lon + rx * lonScale});
    }
    return ring;
}

// The sea fills the north-east corner beyond a jagged coast.
std::vector<LatLon> sea() {
    std::vector<LatLon> coast = {{50.2, -71.2}, {49.55, -70.4}, {49.15, -69.6}, {48.8, -68.9},  {48.45, -68.2},
                                 {48.1, -67.3}, {47.7, -66.6},  {47.25, -65.9}, {46.7, -65.2},  {46.1, -64.6},
                                 {45.6, -64.3}, {45.0, -63.7}};
    std::vector<LatLon> ring;
    // Small bays along the coast, so that the closest level has something to show.
    for (size_t i = 0; i + 1 < coast.size(); ++i) {
        const LatLon a = coast[i], b = coast[i + 1];
        for (int k = 0; k < 6; ++k) {
            // Stops at 5/6, since the next stretch adds its own first point; the last coast point
            // is added after the loop.
            const double t = k / 6.0;
            // The second sine is zero at t = 0, so the coast still passes through the listed
            // points.
            const double wiggle = 0.06 * std::sin(t * M_PI * 2 + i) * std::sin(t * M_PI);
            ring.push_back({a.lat + (b.lat - a.lat) * t + wiggle, a.lon + (b.lon - a.lon) * t - wiggle});
        }
    }
    ring.push_back(coast.back());
    // Three corners lead round the east and the north, back to where the coast starts.
    ring.push_back({44.0, -63.0});
    ring.push_back({50.5, -63.0});
    ring.push_back({50.5, -71.2});
    return ring;
}

std::vector<LatLon> riverCourse() {
    // From the western lake through the territory to the sea, sampled finely with a slow meander.
    const std::vector<LatLon> knots = {{45.05, -78.2}, {45.2, -76.6}, {45.45, -75.2}, {45.75, -74.1},
                                       {46.15, -73.1}, {46.55, -72.2}, {47.0, -71.3}, {47.5, -70.5},
                                       {48.05, -69.6}, {48.6, -68.7}};
    std::vector<LatLon> out;
    for (size_t i = 0; i + 1 < knots.size(); ++i) {
        const LatLon a = knots[i], b = knots[i + 1];
        for (int k = 0; k < 12; ++k) {
            const double t = k / 12.0;
            // Zero at the knots, so that the stretches meet without a kink.
            const double bend = 0.05 * std::sin(t * M_PI) * (i % 2 ? 1 : -1);
            // Halfway along the first stretch bend is -0.05, which moves the point 0.05 degrees
            // south and 0.03 east; the next stretch bends the other way.
            out.push_back({a.lat + (b.lat - a.lat) * t + bend, a.lon + (b.lon - a.lon) * t - bend * 0.6});
        }
    }
    out.push_back(knots.back());
    return out;
}

// Flat-earth distance, good enough at this scale. It takes the cosine at a, so swapping the
// arguments can change the result slightly.
double km(LatLon a, LatLon b) {
    const double dLat = (a.lat - b.lat) * 111.2, dLon = (a.lon - b.lon) * 111.2 * std::cos(a.lat * M_PI / 180);
    return std::hypot(dLat, dLon);
}

// Each city is joined to its two nearest neighbours.
std::vector<std::pair<LatLon, LatLon>> roadsBetween(const std::vector<MapCity>& cities) {
    // Index pairs with the smaller one first, so two cities that pick each other share one road. A
    // city picked by several others can have more than two.
    std::set<std::pair<size_t, size_t>> links;
    for (size_t i = 0; i < cities.size(); ++i) {
        std::vector<std::pair<double, size_t>> near;
        for (size_t j = 0; j < cities.size(); ++j) {
            if (j != i) near.emplace_back(km(cities[i].at, cities[j].at), j);
        }
        // Sorts by distance, then by index, which keeps ties repeatable.
        std::sort(near.begin(), near.end());
        for (size_t k = 0; k < std::min<size_t>(2, near.size()); ++k) {
            links.insert({std::min(i, near[k].second), std::max(i, near[k].second)});
        }
    }
    std::vector<std::pair<LatLon, LatLon>> roads;
    for (auto [a, b] : links) roads.emplace_back(cities[a].at, cities[b].at);
    return roads;
}

}  // namespace

std::optional<MapWorld> loadMapWorld(const std::filesystem::path& territoryFile, std::string& error) {
    std::ifstream in(territoryFile);
    if (!in) {
        error = "cannot read " + territoryFile.string();
        return std::nullopt;
    }
    MapWorld world;
    try {
        const auto doc = nlohmann::json::parse(in);
        // Collected before the cities are read, because each city is checked against this list.
        std::vector<LatLon> seats;
        for (const auto& r : doc.at("regions")) {
            std::vector<LatLon> ring;
            // Points are stored as latitude, then longitude.
            for (const auto& p : r.at("ring")) ring.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
            world.borders.push_back(std::move(ring));
            if (r.contains("seat")) seats.push_back({r["seat"].at("lat").get<double>(), r["seat"].at("lon").get<double>()});
        }
        for (const auto& c : doc.at("cities")) {
            const LatLon at{c.at("lat").get<double>(), c.at("lon").get<double>()};
            // A city counts as a seat by position, within 10 metres, and not by name.
            const bool seat = std::any_of(seats.begin(), seats.end(), [at](LatLon s) { return km(s, at) < 0.01; });
            world.cities.push_back({c.at("name").get<std::string>(), at, seat});
        }
    } catch (const nlohmann::json::exception& e) {
        error = "the territory file does not have the expected shape: " + std::string(e.what());
        return std::nullopt;
    }
    world.water.push_back(sea());
    world.water.push_back(blob({45.0, -78.9}, 0.32, 1.6, 0.3, 1));   // the western lake, where the river rises
    world.water.push_back(blob({48.7, -72.1}, 0.28, 1.3, -0.4, 2));  // the northern lake
    world.water.push_back(blob({47.7, -75.9}, 0.2, 1.0, 0.8, 3));
    world.water.push_back(blob({46.62, -74.35}, 0.07, 1.5, 0.5, 4));  // inside the territory
    world.water.push_back(blob({45.45, -72.3}, 0.05, 1.2, -0.2, 5));
    world.water.push_back(blob({49.3, -77.8}, 0.18, 1.4, 0.1, 6));
    world.river = riverCourse();
    world.roads = roadsBetween(world.cities);
    return world;
}

}  // namespace assetgen

/*
 * Renders a vector world into square PNG tiles for each static map level, on several threads.
 * writeMapTiles first projects the world once per level into world pixels and lists all tiles as
 * jobs; only then do the workers start, and from then on they just read that data. For each job a
 * worker shifts the level's pixel grid to the tile's corner, draws the whole world through
 * drawTile and lets the canvas cut off the rest. Shapes and labels that cross an edge therefore
 * continue in the next tile.
 */
#include "tools/assetgen/MapTiles.h"

#include <cairo.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/assetgen/Surface.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr Rgba kLand{0.91, 0.92, 0.85};
constexpr Rgba kWater{0.62, 0.77, 0.89};
constexpr Rgba kWaterEdge{0.5, 0.66, 0.8};
constexpr Rgba kBorder{0.55, 0.4, 0.62, 0.85};
constexpr Rgba kRoad{1, 0.97, 0.86};
constexpr Rgba kRoadCasing{0.85, 0.62, 0.35};
constexpr Rgba kCity{0.35, 0.3, 0.3};
constexpr Rgba kLabel{0.2, 0.2, 0.22};
constexpr Rgba kHalo{1, 1, 1, 0.85};

// Ground widths in world pixels at zoom 11, halved at each zoom out, so that every
// level shows the same river.
constexpr double kRiverSourceWidth = 6, kRiverMouthWidth = 22;

struct Look {
    double road, border, city, seat, label;
    bool allLabels;
};
// By zoom: what keeps a pixel size on screen (roads, borders, dots and labels).
Look lookFor(int zoom) {
    if (zoom >= 11) return {5, 2, 4, 6, 13, true};
    if (zoom == 10) return {3.5, 1.6, 3, 5, 12, true};
    return {2.2, 1.3, 2.2, 4, 11, false};
}

void setColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The world in pixels of one zoom level's full map, not of a tile. It is built once per level and
// shared by all of that level's tiles.
struct Projected {
    std::vector<std::vector<std::pair<double, double>>> water, borders;
    std::vector<std::pair<double, double>> river;
    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> roads;
    struct City {
        double x, y;
        std::string name;
        bool seat;
    };
    std::vector<City> cities;
};

Projected project(const MapWorld& w, int zoom) {
    auto at = [zoom](LatLon p) { return std::make_pair(mercatorX(p.lon, zoom), mercatorY(p.lat, zoom)); };
    Projected out;
    for (const auto& ring : w.water) {
        out.water.emplace_back();
        for (auto p : ring) out.water.back().push_back(at(p));
    }
    for (const auto& ring : w.borders) {
        out.borders.emplace_back();
        for (auto p : ring) out.borders.back().push_back(at(p));
    }
    for (auto p : w.river) out.river.push_back(at(p));
    for (auto [a, b] : w.roads) out.roads.emplace_back(at(a), at(b));
    for (const auto& c : w.cities) {
        auto [x, y] = at(c.at);
        out.cities.push_back({x, y, c.name, c.seat});
    }
    return out;
}

void path(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, bool close) {
    // Drops any path left over, so these points cannot join an earlier shape. An empty list leaves
    // an empty path, which draws nothing.
    cairo_new_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0) cairo_move_to(cr, pts[i].first, pts[i].second);
        else cairo_line_to(cr, pts[i].first, pts[i].second);
    }
    if (close) cairo_close_path(cr);
}

void drawTile(cairo_t* cr, const Projected& world, int zoom, double originX, double originY) {
    const Look look = lookFor(zoom);
    // 1 at zoom 11, 0.5 at zoom 10 and 0.25 at zoom 9, where the river runs from 1.5 pixels wide
    // towards 5.5.
    const double worldScale = std::ldexp(1.0, zoom - 11);
    setColour(cr, kLand);
    cairo_paint(cr);
    // Comes after the land is painted; from here on all coordinates are world pixels and the
    // tile's corner is the origin's offset.
    cairo_translate(cr, -originX, -originY);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    for (const auto& ring : world.water) {
        path(cr, ring, true);
        setColour(cr, kWater);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        setColour(cr, kWaterEdge);
        cairo_stroke(cr);
    }
    // The river widens from its source to the sea, one stretch at a time.
    setColour(cr, kWater);
    for (size_t i = 0; i + 1 < world.river.size(); ++i) {
        // Runs from 0 at the first stretch and stays below 1 at the last. With five points the
        // four stretches are 6, 10, 14 and 18 wide at zoom 11. Fewer than two points never enter
        // the loop, so the division by zero for a single point cannot happen.
        const double t = static_cast<double>(i) / (world.river.size() - 1);
        cairo_set_line_width(cr, (kRiverSourceWidth + (kRiverMouthWidth - kRiverSourceWidth) * t) * worldScale);
        cairo_move_to(cr, world.river[i].first, world.river[i].second);
        cairo_line_to(cr, world.river[i + 1].first, world.river[i + 1].second);
        cairo_stroke(cr);
    }
    for (const auto& ring : world.borders) {
        path(cr, ring, true);
        const double dash[] = {6, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, look.border);
        setColour(cr, kBorder);
        cairo_stroke(cr);
        // Turns dashing off again, as it would otherwise carry over to the roads and city rings.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // All casings are drawn before any road surface, so at a crossing no casing cuts across
    // another road. The extra 1.5 shows as 0.75 on each side.
    for (double width : {look.road + 1.5, look.road}) {
        setColour(cr, width > look.road ? kRoadCasing : kRoad);
        cairo_set_line_width(cr, width);
        for (const auto& [a, b] : world.roads) {
            cairo_move_to(cr, a.first, a.second);
            cairo_line_to(cr, b.first, b.second);
        }
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (const auto& c : world.cities) {
        const double radius = c.seat ? look.seat : look.city;
        // Without a fresh path the arc would be joined by a line to any current point.
        cairo_new_path(cr);
        cairo_arc(cr, c.x, c.y, radius, 0, 2 * M_PI);
        setColour(cr, kHalo);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColour(cr, kCity);
        cairo_stroke(cr);
        if (!c.seat && !look.allLabels) continue;
        cairo_set_font_size(cr, c.seat ? look.label + 1 : look.label);
        cairo_move_to(cr, c.x + radius + 3, c.y + look.label / 3);
        cairo_text_path(cr, c.name.c_str());
        setColour(cr, kHalo);
        // The halo is stroked before the letters are filled, so its inner half is covered by them
        // and only an outline of about 1.5 pixels remains.
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColour(cr, kLabel);
        cairo_fill(cr);
    }
}

}  // namespace

// Web Mercator: the world is 256 pixels wide at zoom 0 and doubles with each level. Longitude 0
// lies at 128 at zoom 0 and at 262144 at zoom 11.
double mercatorX(double lon, int zoom) { return (lon + 180) / 360 * 256 * std::ldexp(1.0, zoom); }

// Grows southwards from the top of the map, with the equator at 128 at zoom 0. The formula
// diverges towards the poles, so latitudes must stay away from 90 degrees; the square map ends
// near 85.05.
double mercatorY(double lat, int zoom) {
    const double phi = lat * M_PI / 180;
    return (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * 256 * std::ldexp(1.0, zoom);
}

bool writeMapTiles(const MapWorld& world, const fs::path& root, unsigned threads, std::string& error) {
    struct Job {
        const valdoria::StaticMapLevel* level;
        int column, row;
    };
    std::vector<Job> jobs;
    std::vector<Projected> projected;
    for (const auto& level : valdoria::kStaticMapLevels) {
        // Pushed in the order of kStaticMapLevels, which lets the workers use a level's index in
        // that table as its index here.
        projected.push_back(project(world, level.zoom));
        for (int r = 0; r < valdoria::staticMapTilesAcross(level.height); ++r) {
            for (int c = 0; c < valdoria::staticMapTilesAcross(level.width); ++c) jobs.push_back({&level, c, r});
        }
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto work = [&] {
        // The atomic counter hands each job index to just one worker. After a failure no worker
        // starts another tile, but tiles already under way are finished.
        for (size_t i = next++; i < jobs.size() && !failed; i = next++) {
            const Job& job = jobs[i];
            // The job points into the level table, so the distance from its start is the level's
            // index.
            const size_t levelIndex = static_cast<size_t>(job.level - valdoria::kStaticMapLevels.data());
            // The level's top-left corner lies on the world map's pixel grid.
            Canvas c(valdoria::kStaticMapTile, valdoria::kStaticMapTile);
            const double originX =
                std::round(mercatorX(job.level->lonLeft, job.level->zoom)) + job.column * valdoria::kStaticMapTile;
            const double originY =
                std::round(mercatorY(job.level->latUp, job.level->zoom)) + job.row * valdoria::kStaticMapTile;
            drawTile(c.cr.get(), projected[levelIndex], job.level->zoom, originX, originY);
            std::string why;
            if (!savePng(c.surface.get(), root / valdoria::staticMapTileFile(*job.level, job.column, job.row), why)) {
                // Each worker collects its message in a local string and copies it under the lock,
                // because several can fail at once. The last one to get here leaves its message in
                // error.
                std::lock_guard<std::mutex> hold(errorLock);
                error = why;
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    // At least one worker runs even when threads is 0.
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(work);
    // The workers use this function's local data by reference, so all must be joined before it
    // returns. It also makes failed and error final for the caller.
    for (auto& t : pool) t.join();
    return !failed;
}

}  // namespace assetgen

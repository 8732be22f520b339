#pragma once
// The search screens on the whole guide over generated content: the home screen
// with a location fix inside the territory, the scope overlays, the around-me
// screen and the text search reached the way a finger reaches them, and counts of
// the same rows asked of the sqlite3 shell.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace search_test {

using home_test::Boot;
using nlohmann::json;
namespace fs = std::filesystem;

// Inside the territory, in region 1 (Val-des-Brumes), near Brumeval.
inline constexpr double kLat = 45.99, kLon = -73.27;
inline constexpr const char* kToday = "2026-06-15";

class SearchTest : public home_test::HomeTest {
protected:
    void fix(double lat = kLat, double lon = kLon) {
        sys().location().setPosition(lat, lon);
        driver->advance(0);
        driver->idle();
    }
    template <class S>
    S* screenAs(const std::string& name) {
        return dynamic_cast<S*>(scenes().getScene(name));
    }
    // The named object anywhere in a scene's display, or nullptr.
    const platform::DisplayObject* inScene(const std::string& scene, const std::string& name) {
        auto* s = screen(scene);
        return s && s->sceneGroup ? find(*s->sceneGroup, name) : nullptr;
    }
    void tapIn(const std::string& scene, const std::string& name) {
        const platform::DisplayObject* obj = inScene(scene, name);
        ASSERT_NE(obj, nullptr) << name << " in " << scene;
        driver->tap(*obj);
        settle();
    }
    // Runs a flow file of this folder's flows on the booted guide (snapshots in snapshots()).
    ::testing::AssertionResult runSearchFlow(const std::string& file) {
        return runFlowFrom(fs::path(VALDORIA_SOURCE_DIR) / "tests/unit/app/screens/search/flows", file);
    }
    json setting(const std::string& key) { return guide().appProps->get(key); }
    fs::path documents() { return sys().folders().documents; }

    // One number the sqlite3 shell prints for sql over a content file.
    long shellCount(const std::string& file, const std::string& sql) {
        const std::string command = "sqlite3 '" + (documents() / file).string() + "' \"" + sql + "\"";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        long n = -1;
        if (std::fscanf(pipe, "%ld", &n) != 1) n = -1;
        pclose(pipe);
        return n;
    }
    // The box condition of a radius around a point, as the queries select with.
    static std::string boxSql(double lat, double lon, double km) {
        const valdoria::BoundingBox b = valdoria::GpsLib::gpsGetBoundingBox(lat, lon, km);
        char buf[256];
        std::snprintf(buf, sizeof buf, "lat >= %.17g AND lat <= %.17g AND lon >= %.17g AND lon <= %.17g", b.latMin,
                      b.latMax, b.lonMin, b.lonMax);
        return buf;
    }
};

}  // namespace search_test

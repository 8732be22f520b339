// Fuzz target for the region file: any text gives closed rings with an even number of
// coordinates, and the point-in-ring test over them never reads outside a ring.
#include "app/libs/gpsRegionData.h"
#include "platform/core/Console.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::setConsoleSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    for (const auto& region : valdoria::regionRingsOf(fuzz_support::text(data, size))) {
        const auto& ring = region.polygon;
        if (ring.size() < 8 || ring.size() % 2 != 0) fuzz_support::broken("region file", "a ring of too few coordinates");
        if (ring[0] != ring[ring.size() - 2] || ring[1] != ring.back()) fuzz_support::broken("region file", "an open ring");
        for (double lat : {45.99, ring[1]}) (void)valdoria::GpsLib::isInsidePolygon(lat, ring[0], ring);
    }
    return 0;
}

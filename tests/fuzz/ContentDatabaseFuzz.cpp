// Fuzz target for the content database readers over hostile SQLite: the same bytes stand
// for every content database of the documents folder, and every reader gives its rows or
// its empty result without failing.
#include <fstream>

#include "app/database/query.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/host/DeviceSetup.h"
#include "platform/host/System.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// Members are built in the order they are declared, so the system comes first and the query, which
// draws on all the others, last. Moving one up would hand it something not yet built.
struct Readers {
    platform::System system;
    // An empty settings store: the search scope is the default one.
    std::unique_ptr<valdoria::PropertyMgr> appProps = valdoria::initNewPropertyMgr(system.folders(), "appSettings.params");
    valdoria::GpsLib gpsLib{system};
    valdoria::Query query{valdoria::QueryContext{system.folders(), *appProps, gpsLib, system.clock()}};

    // Static because the constructor calls it to build the first member, before the rest of the
    // object exists.
    static platform::SystemConfig config() {
        platform::SystemConfig c;
        c.device = platform::makeDevice("phone", false, "Android", "en");
        c.dataRoot = fuzz_support::workFolder() / "content";
        return c;
    }
    Readers() : system(config(), std::make_unique<platform::VirtualClock>()) {
        // Damaged databases can make the readers log on every input, so the console is silenced
        // for the run.
        platform::setConsoleSink([](const std::string&) {});
        appProps->set("queryWhere", "aroundMe");
        gpsLib.startGPS();
    }
};

// Paths under the documents folder; the last lies in a subfolder, which has to exist before the
// file can be written.
const char* const kDatabases[] = {"data.db",      "events.db",      "regionsInfo.db", "iCircuit.db",
                                  "travelOffer.db", "whereAreYou.db", "infoPratique.db", "helpApp.db",
                                  "newFeatures/features.db"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Built on the first input and kept for the rest, so between inputs only the database files
    // are replaced.
    static Readers readers;
    const fs::path& documents = readers.system.folders().documents;
    fs::create_directories(documents / "newFeatures");
    for (const char* name : kDatabases) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // file before a query opens it.
        std::ofstream(documents / name, std::ios::binary | std::ios::trunc) << fuzz_support::text(data, size);
    }
    valdoria::Query& q = readers.query;
    // "events" goes to queryEvents and the two others to queryThematic, while queryFoodType gets
    // all three.
    for (const char* theme : {"events", "r", "h"}) {
        valdoria::ThematicQuery thematic;
        thematic.eType = theme;
        thematic.latCenter = 45.99;
        thematic.lonCenter = -73.27;
        (void)(std::string(theme) == "events" ? q.queryEvents(thematic) : q.queryThematic(thematic));
        (void)q.queryFoodType(thematic);
    }
    (void)q.queryAllAroundMe(45.99, -73.27, 50, "today");
    (void)q.getItemsFromTable({{"1", 0}, {"1", 1}, {"o'brien", 0}});
    (void)q.querySearchPoi("pont", "all");
    (void)q.queryRegionsInfo("all");
    (void)q.loadCityFromDB();
    (void)q.getICircuit();
    (void)q.getAllTravelOffers();
    (void)q.getWhereAreYou();
    (void)q.getUsefullInfo();
    (void)q.getListFromUsefullInfoCatId("1");
    (void)q.getListFromHelpApp();
    (void)q.getMembersList();
    (void)q.getMembers("m1");
    (void)q.init("newFeatures");
    // Results are dropped on purpose: getting here without a crash or an escaped exception is the
    // pass.
    return 0;
}

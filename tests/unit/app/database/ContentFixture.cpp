/*
 * Gives each test a working copy of generated content and the app objects that query it. The
 * content is generated and unpacked once per scale, then copied into the test's own folder at the
 * first boot(), so a test may change its files freely. boot() builds the system, settings,
 * location module, query and user database in that order, each on top of the earlier ones, and
 * teardown goes the opposite way.
 */
#include "ContentFixture.h"

#include <map>

#include "platform/storage/Sqlite.h"
#include "platform/storage/Zip.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"

namespace contentfixture {

namespace fs = std::filesystem;

namespace {

fs::path makeTempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// Removes the generated content when the test binary ends.
struct Generated {
    fs::path root;
    fs::path documents;
    ~Generated() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Into a Generated made in place: a copy would remove the folder when it goes.
void generate(Generated& g, int scale) {
    // Set before anything that can throw, so the destructor has a folder to remove even if
    // generating fails.
    g.root = makeTempFolder("valdoria-content");
    valdoria::contentgen::GeneratorOptions options;
    options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
    options.outDir = g.root / "server";
    options.seed = kSeed;
    options.date = kDate;
    options.scale = scale;
    std::string error;
    if (!valdoria::contentgen::generateContent(options, nullptr, &error)) throw std::runtime_error(error);
    g.documents = g.root / "documents";
    fs::create_directories(g.documents);
    for (const auto& name : valdoria::contentgen::packageNames()) {
        fs::path zip = options.outDir / valdoria::contentgen::kPackagesFolder / "fr" / (name + ".zip");
        if (!platform::Zip::unpackInto(zip, g.documents, platform::ZipProgressFn{}, &error)) throw std::runtime_error(error);
    }
}

}  // namespace

// The first call for a scale does the slow work and later ones return the same folder. The
// reference stays valid when other scales are added, because a std::map does not move its entries.
// Callers must copy the folder and leave it unchanged, since later tests start from it.
const fs::path& pristineDocuments(int scale) {
    static std::map<int, Generated> generated;
    auto it = generated.find(scale);
    if (it == generated.end()) {
        it = generated.try_emplace(scale).first;
        generate(it->second, scale);
    }
    return it->second.documents;
}

void ContentTest::SetUp() {
    root = makeTempFolder("valdoria-query");
    // Installed before boot() so that lines printed during start-up are collected too.
    previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    boot();
}

void ContentTest::TearDown() {
    userDB.reset();
    query.reset();
    gps.reset();
    appProps.reset();
    sys.reset();
    // The sink refers to this fixture, so it must be put back before the fixture goes; doing it
    // after the resets still catches what they print.
    platform::setConsoleSink(previousSink_);
    std::error_code ec;
    fs::remove_all(root, ec);
}

// Can be called again within a test to act as a restart at another time: the objects are rebuilt
// over the same data folder.
void ContentTest::boot(const std::string& localTime) {
    userDB.reset();
    query.reset();
    gps.reset();
    appProps.reset();
    // Has to be read before sys is reset. Only the first boot copies the content, so a restart
    // keeps what the test changed.
    bool fresh = !sys;
    sys.reset();
    platform::SystemConfig config;
    config.dataRoot = root;
    config.resourceDir = root / "resources";
    platform::WallTime start;
    ASSERT_TRUE(platform::parseLocalTime(localTime.c_str(), start));
    auto ownedClock = std::make_unique<platform::VirtualClock>(start);
    // The system owns the clock; this plain pointer is good until the next boot() or the teardown.
    clock = ownedClock.get();
    sys = std::make_unique<platform::System>(std::move(config), std::move(ownedClock));
    if (fresh) {
        fs::copy(pristineDocuments(contentScale()), sys->folders().documents, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    appProps = valdoria::initNewPropertyMgr(sys->folders(), "appSettings.params");
    gps = std::make_unique<valdoria::GpsLib>(*sys);
    gps->startGPS();
    query = std::make_unique<valdoria::Query>(valdoria::QueryContext{sys->folders(), *appProps, *gps, sys->clock()});
    userDB = std::make_unique<valdoria::UserDB>(sys->folders(), *query, sys->jobs());
}

void ContentTest::execOn(const std::string& file, const std::string& sql) {
    auto db = platform::Database::openReadWrite(doc(file), false);
    ASSERT_TRUE(db.has_value()) << file;
    // Test-only SQL, run statement by statement through sqlite itself.
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db->raw(), sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
}

// Writes into the same appProps object that boot() passed to the query, one entry per key of the
// JSON object.
void ContentTest::setScope(nlohmann::json values) {
    for (auto& [key, value] : values.items()) appProps->set(key, value);
}

}  // namespace contentfixture

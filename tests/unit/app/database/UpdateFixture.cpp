/*
 * Builds the shared content once per test process, serves it from one local content server, and
 * gives each test a site there and a guide booted against it. content() generates the packages,
 * unpacks them by language and starts the server, while Site links the generated files into a
 * folder below the server's root and publishes a versions file. UpdateTest::boot() starts the
 * guide with that site as its content base, so a site has to exist first. A test then starts an
 * update, and runUntil() or settle() moves the virtual clock until it is done. The request lists
 * and file digests tell afterwards what was fetched and what was installed.
 */
#include "tests/unit/app/database/UpdateFixture.h"

#include "app/database/contentIndex.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "app/database/ContentManifest.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Zip.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"

namespace update_test {

namespace {

// Poll steps of runUntil: one minute of the virtual clock at most.
constexpr int kMaxPollSteps = 600;

// mkdtemp writes the six replaced letters into the pattern itself, so it needs a writable string,
// which then holds the path of the new folder.
fs::path makeTempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// Ties the server and the folder it serves to one lifetime.
struct Owned {
    Content content;
    ~Owned() {
        // The server goes before its folder, so it never serves from one being deleted. The error
        // code keeps a failed removal from throwing out of the destructor.
        content.server.reset();
        std::error_code ec;
        fs::remove_all(content.root, ec);
    }
};

// Installs make their files durable with file-system syncs, which on a disk shared with
// busy builds take seconds each. The tests check what is installed, not the disk: they keep
// their folders on a memory file system where there is one.
void preferMemoryFileSystem() {
    constexpr const char* kMemoryFolder = "/dev/shm";
    std::error_code ec;
    // The folder must exist and be writable, otherwise TMPDIR stays as it is. The final 1 replaces
    // a TMPDIR that is already set.
    if (fs::is_directory(kMemoryFolder, ec) && ::access(kMemoryFolder, W_OK) == 0) ::setenv("TMPDIR", kMemoryFolder, 1);
}

Owned* makeContent() {
    // Must come before the first makeTempFolder(), because temp_directory_path() reads TMPDIR.
    preferMemoryFileSystem();
    auto* owned = new Owned;
    Content& c = owned->content;
    c.root = makeTempFolder("valdoria-update");
    c.generated = c.root / "generated";
    valdoria::contentgen::GeneratorOptions options;
    options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
    options.outDir = c.generated;
    options.seed = kSeed;
    // kDate has the same value as kStamp, and the tests expect the generated packages to be listed
    // with that stamp.
    options.date = kDate;
    // The first circuits' packages too, for the circuit screens' downloads.
    options.circuitPackages = 2;
    std::string error;
    if (!valdoria::contentgen::generateContent(options, nullptr, &error)) throw std::runtime_error(error);
    // These folders are the reference: installEarlierRun() copies them and the tests compare
    // against them, so nothing may write into them later.
    for (const std::string lang : {"fr", "en"}) {
        fs::path docs = c.root / ("installed-" + lang);
        fs::create_directories(docs);
        for (const auto& name : valdoria::UpdateApp::dbTable) {
            fs::path zip = c.generated / valdoria::contentgen::kPackagesFolder / lang / (name + ".zip");
            // The reference is unpacked by the zip layer alone, not by the installer under test.
            if (!platform::Zip::unpackInto(zip, docs, platform::ZipProgressFn{}, &error)) throw std::runtime_error(error);
        }
        c.installed[lang] = docs;
    }
    fs::create_directories(c.root / "sites");
    c.server = std::make_unique<valdoria::contentserver::ContentServer>(c.root / "sites");
    // Port 0 lets the system choose a free port, so test runs side by side do not collide.
    if (!c.server->start("127.0.0.1", 0, &error)) throw std::runtime_error(error);
    return owned;
}

// Counts on through the whole process, so sites are named s1, s2 and so on without repeats, and
// siteRequests() can tell one site's requests from another's.
int siteCounter = 0;

}  // namespace

// The static is made on the first call and destroyed at the end of the process. If makeContent()
// throws, the next call tries again.
Content& content() {
    static std::unique_ptr<Owned> owned(makeContent());
    return owned->content;
}

void installEarlierRun(const fs::path& docs, const std::string& language, const json& versions, json& settings) {
    // Copies the contents into docs. Without an overwrite option, a file that is already there
    // makes the copy throw.
    fs::copy(content().installed.at(language), docs, fs::copy_options::recursive);
    for (const auto& name : valdoria::UpdateApp::dbTable) {
        // A package the versions file does not list gets no stamp at all.
        if (versions.contains(name)) settings[std::string("dbFile-") + name] = versions[name];
    }
    std::ofstream(docs / "dbVersions") << versions.dump();
}

// Starts a server to get a free port and stops it again at the end of the inner block, which
// leaves the port closed. This happens once, and later calls get the same number; it is 0 if the
// server did not start.
int deadPort() {
    static const int port = [] {
        fs::path empty = makeTempFolder("valdoria-dead");
        int p = 0;
        {
            valdoria::contentserver::ContentServer server(empty);
            if (server.start()) p = server.port();
        }
        fs::remove_all(empty);
        return p;
    }();
    return port;
}

// --- Site

Site::Site(const std::string& name) : name_(name), folder_(content().root / "sites" / name) {
    const fs::path from = content().generated / "valdoria";
    // Files become hard links, so a site costs no copying, and this works because sites and
    // generated files lie under one root. The iterator names a folder before its contents, so a
    // link's parent exists in time.
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        fs::path target = folder_ / "valdoria" / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(target);
        else fs::create_hard_link(entry.path(), target);
    }
    fs::path versionsFile = folder_ / valdoria::contentgen::kVersionsFile;
    std::ifstream in(versionsFile);
    versions = json::parse(in);
    // The guide fetches packages from the address in the versions file, so it has to name this
    // site for faults and request lists to apply.
    versions["path"] = base() + "/" + valdoria::contentgen::kPackagesFolder;
    write();
}

// Removes only this site's links: the generated files keep their own names and stay.
Site::~Site() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::string Site::base() const { return content().server->baseUrl() + "/" + name_; }

// A path without the host, the form that setFault() takes and requests() returns.
std::string Site::versionsPath() const { return "/" + name_ + "/" + valdoria::contentgen::kVersionsFile; }

std::string Site::packagePath(const std::string& lang, const std::string& name) const {
    return "/" + name_ + "/" + valdoria::contentgen::kPackagesFolder + "/" + lang + "/" + name + ".zip";
}

fs::path Site::packageFile(const std::string& lang, const std::string& name) const {
    return folder_ / valdoria::contentgen::kPackagesFolder / lang / (name + ".zip");
}

void Site::replacePackage(const std::string& lang, const std::string& name, const std::optional<std::string>& bytes) {
    fs::path file = packageFile(lang, name);
    // The file is a link to the run's shared copy: a new file replaces it, the copy stays.
    fs::remove(file);
    // Without bytes the file just stays away, which is how a test gets a 404.
    if (bytes) {
        ASSERT_TRUE(platform::writeFileAtomic(file, *bytes, fs::perms::owner_all));
    }
}

void Site::writeRaw(const std::string& bytes) const {
    fs::path file = folder_ / valdoria::contentgen::kVersionsFile;
    // The file may still be the link to the generated one, so it is removed before the new bytes
    // are written.
    fs::remove(file);
    ASSERT_TRUE(platform::writeFileAtomic(file, bytes, fs::perms::owner_all));
}

// --- UpdateTest

void UpdateTest::SetUp() {
    // The sink holds a pointer to this test, so TearDown() has to put the previous one back.
    previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    content().server->clearFaults();
    freshSite();
}

// A guide booted earlier keeps the old site's address, so boot() has to follow before the next
// update.
void UpdateTest::freshSite() {
    site.reset();
    site = std::make_unique<Site>("s" + std::to_string(++siteCounter));
}

void UpdateTest::TearDown() {
    // The guide ends first, while the server, the site and the sink it uses still exist.
    driver.reset();
    content().server->clearFaults();
    site.reset();
    platform::setConsoleSink(previousSink_);
}

platform::Driver& UpdateTest::boot(const std::string& language, const std::optional<std::string>& installedLanguage,
                                   json settings) {
    // Ends the previous guide before the next is made, so two never run side by side.
    driver.reset();
    platform::DriverOptions options;
    options.language = language;
    options.now = kNow;
    options.settings = settings;
    // A contentBase from the caller wins, which is how a test points the guide at a closed port.
    if (!options.settings.contains("contentBase")) options.settings["contentBase"] = site->base();
    json stored = {{"language", language}};
    json versions = site->versions;
    // Takes copies, so it does not depend on boot()'s variables. It is mutable because
    // installEarlierRun() adds the stamps to its copy of stored, which is why the settings are
    // written last.
    options.beforeStart = [installedLanguage, stored, versions](platform::System& sys) mutable {
        const fs::path& docs = sys.folders().documents;
        if (installedLanguage) installEarlierRun(docs, *installedLanguage, versions, stored);
        std::ofstream(docs / "appSettings.params") << stored.dump();
    };
    driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    // The start makes the user databases on a worker: the files a test compares are those
    // it leaves, not its staging files, and waiting for it moves no virtual time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Limited by real time, since the virtual clock stands still here. After 30 seconds boot()
    // goes on without reporting a failure.
    while (guide().userDB->initPending() && std::chrono::steady_clock::now() < giveUp) {
        driver->system().loop().waitForPost(5);
        driver->advance(0);
    }
    return *driver;
}

// Asks done() before each step, so a condition that already holds costs no poll step. The last
// call looks at the state after the final step: 600 steps of 100 ms make 60 seconds.
bool UpdateTest::runUntil(const std::function<bool()>& done) {
    for (int step = 0; step < kMaxPollSteps; ++step) {
        driver->idle();
        if (done()) return true;
        driver->advance(valdoria::UpdateApp::kPollMs);
    }
    return done();
}

// Also true when no update is running, so the run has to be started first.
bool UpdateTest::settle() {
    return runUntil([this] { return !update().isUpdating(); });
}

std::vector<std::string> UpdateTest::siteRequests() const {
    std::vector<std::string> mine;
    // For "/s3/valdoria/..." the second slash is at index 3, which gives "/s3/". The closing slash
    // keeps s1 from matching requests of s12.
    std::string prefix = site->versionsPath().substr(0, site->versionsPath().find('/', 1) + 1);
    for (const auto& target : content().server->requests()) {
        if (target.rfind(prefix, 0) == 0) mine.push_back(target.substr(prefix.size()));
    }
    return mine;
}

std::vector<std::string> UpdateTest::packageRequests() const {
    std::vector<std::string> packages;
    const std::string folder = std::string(valdoria::contentgen::kPackagesFolder) + "/";
    for (const auto& target : siteRequests()) {
        if (target.rfind(folder, 0) != 0) continue;
        std::string rest = target.substr(folder.size());
        // Relies on the target ending in ".zip": "fr/data.zip" has 11 characters, and the first 7
        // are "fr/data".
        packages.push_back(rest.substr(0, rest.size() - std::string(".zip").size()));
    }
    return packages;
}

std::map<std::string, std::string> UpdateTest::filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are not listed, so an empty one makes no difference to a comparison.
        if (!entry.is_regular_file()) continue;
        std::string name = fs::relative(entry.path(), folder).generic_string();
        // The guide's own files: the settings, the versions file, the user databases and
        // the indexes it builds of the content.
        if (name == "appSettings.params" || name == "dbVersions" || name == "user.db" || name == "myTrip.db" ||
            name == "budget.db" || name == valdoria::contentManifest::kFileName ||
            name.starts_with(std::string(valdoria::contentIndex::kFolder) + "/")) {
            continue;
        }
        std::string bytes = platform::readFile(entry.path()).value_or("");
        // Size and hash keep the map small. std::hash need only agree within one run of the
        // program, and both sides are computed in the same one.
        files[name] = std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// Marks an extra name with +, other bytes with ~ and a missing name with -. With a and b on the
// actual side, b and c expected and b differing, the result is " +a ~b -c".
std::string UpdateTest::differences(const std::map<std::string, std::string>& actual,
                                    const std::map<std::string, std::string>& expected) {
    std::string out;
    for (const auto& [name, digest] : actual) {
        auto other = expected.find(name);
        if (other == expected.end()) out += " +" + name;
        else if (other->second != digest) out += " ~" + name;
    }
    for (const auto& [name, digest] : expected) {
        if (!actual.count(name)) out += " -" + name;
    }
    return out;
}

// Goes further than comparing bytes: the queries must return rows from the databases the guide has
// open, and initDB() must succeed before info is looked at.
void UpdateTest::expectContentReadable() {
    auto& query = *guide().query;
    EXPECT_FALSE(query.loadCityFromDB().empty());
    EXPECT_FALSE(query.getMembersList().empty());
    EXPECT_FALSE(query.queryRegionsInfo("all").empty());
    EXPECT_TRUE(query.getUsefullInfo().has_value());
    EXPECT_EQ(update().validateDBIntegrity(), valdoria::UpdateApp::kContentUsable);
    EXPECT_EQ(update().initDB(), valdoria::UpdateApp::kContentUsable);
    EXPECT_TRUE(update().info.has_value());
}

bool UpdateTest::consoleHas(const std::string& part) const {
    for (const auto& line : console)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace update_test

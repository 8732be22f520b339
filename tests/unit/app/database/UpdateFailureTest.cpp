// Updates that go wrong: the server down, error statuses, answers cut short, and
// packages that arrive whole but must not be installed. Each ends on the alert with
// the installed content, its stamps and the stored versions file as they were.
#include <fstream>

#include "platform/storage/AtomicFile.h"
#include "tests/unit/app/database/UpdateFixture.h"
#include "tests/unit/app/database/ZipCraft.h"

namespace update_test {
namespace {

using valdoria::UpdateApp;
using valdoria::UpdateOptions;

// The helpers read the guide that boot() made, so they work only after it, and a later boot() in
// the same test makes them read the new guide.
class UpdateFailureTest : public UpdateTest {
protected:
    // Looks the text up in the booted guide's own localization, so the expectations follow its
    // language. A missing key gives "?" instead of an exception from the empty optional.
    std::string text(const std::string& key) { return guide().localization->get(key).value_or("?"); }
    std::string storedVersions() { return platform::readFile(documents() / "dbVersions").value_or(""); }
    std::string installedBytes(const std::string& name) {
        return platform::readFile(content().installed.at("fr") / name).value_or("");
    }
    // The update screen's run: fetch the versions file, then the stale packages.
    void runUpdateScreen() {
        // With both options set, a run that finds nothing stale stays on its screen and says so. A
        // run that fetches a package re-initialises all the same.
        update().firstTimeUpdate({.doNotReinit = true, .showNoUpdateDialog = true});
        // A failed ASSERT leaves only this helper: the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(settle());
    }
    void expectNetworkErrorAlert() {
        // Asserted first because the lines below dereference the optional.
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->title, text("network.updateData"));
        EXPECT_EQ(alert()->message, text("app.networkError"));
        EXPECT_EQ(alert()->buttons, std::vector<std::string>{text("app.ok")});
    }
    // A failed run has two places to clear: the staging folder inside the documents and the
    // temporary folder. Each entry found in the latter is a failure of its own, so one run names
    // them all.
    void expectNothingLeftBehind() {
        EXPECT_FALSE(fs::exists(documents() / valdoria::PackageInstaller::kStagingFolder));
        for (const auto& entry : fs::directory_iterator(sys().folders().temporary)) {
            ADD_FAILURE() << "left in the temporary folder: " << entry.path().filename();
        }
    }
};

// Breaks the French data package in a different way per case and expects the same outcome from
// each. Data is the one stale package, so the alert can come from nothing else.
TEST_F(UpdateFailureTest, APackageThatFailsLeavesTheContentAndItsStampAndEndsOnTheAlert) {
    struct Case {
        std::string name;
        std::function<void(Site&)> breakIt;
    };
    // The reference data.db, from which many cases craft a zip that is in order apart from the one
    // thing under test.
    const std::string dataDb = (content().installed.at("fr") / "data.db").string();
    const std::vector<Case> cases = {
        {"server down",
         [](Site& s) {
             // Only the address of the packages points at the closed port. The versions file still
             // comes from the live server, so the run gets as far as the download.
             s.versions["path"] = "http://127.0.0.1:" + std::to_string(deadPort()) + "/gone/valdoria/content";
         }},
        {"404", [](Site& s) { s.replacePackage("fr", "data", std::nullopt); }},
        {"500", [](Site& s) { content().server->setFault(s.packagePath("fr", "data"), {.status = 500}); }},
        {"answer cut short", [](Site& s) { content().server->setFault(s.packagePath("fr", "data"), {.cutBody = true}); }},
        {"truncated zip",
         [](Site& s) {
             // Half a zip served as a complete answer: the transfer succeeds, but the central
             // directory, which a zip keeps at its end, is gone.
             auto whole = platform::readFile(s.packageFile("fr", "data")).value_or("");
             s.replacePackage("fr", "data", whole.substr(0, whole.size() / 2));
         }},
        {"entry escaping the folder",
         [dataDb](Site& s) {
             // The data.db entry is good, so only the second name, which climbs out of the target
             // folder, gives a reason to refuse the package.
             s.replacePackage("fr", "data",
                              craftZip({{"data.db", platform::readFile(dataDb).value_or("")}, {"../escaped.db", "x"}}));
         }},
        {"entry replacing the user's database",
         [dataDb](Site& s) {
             // user.db belongs to the guide and not to the content, as the list in filesIn()
             // shows, so no package may bring one.
             s.replacePackage("fr", "data",
                              craftZip({{"data.db", platform::readFile(dataDb).value_or("")}, {"user.db", "x"}}));
         }},
        {"journal beside the database",
         [dataDb](Site& s) {
             // SQLite takes a file of this name for the rollback journal of data.db and may play
             // it back into the database on opening.
             s.replacePackage("fr", "data",
                              craftZip({{"data.db", platform::readFile(dataDb).value_or("")}, {"data.db-journal", "x"}}));
         }},
        {"database without a table",
         [dataDb](Site& s) {
             // In this case and the next two the zip and its names are in order: the reason to
             // refuse lies inside the database.
             s.replacePackage("fr", "data", craftZip({{"data.db", changedDatabase(dataDb, "DROP TABLE members")}}));
         }},
        {"settings table without a row",
         [dataDb](Site& s) {
             s.replacePackage("fr", "data", craftZip({{"data.db", changedDatabase(dataDb, "DELETE FROM settings")}}));
         }},
        {"older content format",
         [dataDb](Site& s) {
             s.replacePackage("fr", "data",
                              craftZip({{"data.db", changedDatabase(dataDb, "UPDATE settings SET dbVersion = 3")}}));
         }},
        {"not a database", [](Site& s) { s.replacePackage("fr", "data", craftZip({{"data.db", "no tables here"}})); }},
        {"database with damaged pages",
         [dataDb](Site& s) { s.replacePackage("fr", "data", craftZip({{"data.db", damagedDatabase(dataDb)}})); }},
        {"the user's database named in capitals",
         [dataDb](Site& s) {
             // On a file system that ignores case this is the same file as user.db, so the refusal
             // must not depend on the spelling.
             s.replacePackage("fr", "data",
                              craftZip({{"data.db", platform::readFile(dataDb).value_or("")}, {"USER.DB", "x"}}));
         }},
        {"settings store with another case",
         [dataDb](Site& s) {
             // Differs from the guide's appSettings.params in the case of two letters only.
             s.replacePackage("fr", "data", craftZip({{"data.db", platform::readFile(dataDb).value_or("")},
                                                      {"AppSettings.Params", "{}"}}));
         }},
        {"expands out of all proportion",
         [](Site& s) {
             // 64 << 20 is 67,108,864 zero bytes, which compress to a tiny fraction of that size.
             s.replacePackage("fr", "data", craftZip({{"filler.bin", std::string(std::size_t{64} << 20, '\0')}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        // boot() takes the device's stamps from site->versions as they are now, so it comes before
        // the new stamp: the device holds kStamp, the site then lists kNewStamp, and data is
        // stale.
        boot("fr", "fr");
        const auto before = installedFiles();
        site->versions["data"] = kNewStamp;
        // Must come before write(): the first case changes versions["path"], which reaches the
        // server only when the versions file is published.
        c.breakIt(*site);
        site->write();

        runUpdateScreen();
        expectNetworkErrorAlert();
        EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home") << "no reInit over content that did not change";
        EXPECT_FALSE(hourGlassShown());
        EXPECT_EQ(stamp("data"), kStamp) << "stale again at the next check";
        EXPECT_EQ(differences(installedFiles(), before), "");
        // installedFiles() looks only inside the documents folder, so a file written beside it
        // needs its own check.
        EXPECT_FALSE(fs::exists(documents().parent_path() / "escaped.db"));
        expectNothingLeftBehind();
        expectContentReadable();
        // The server outlives the case's site. When an ASSERT leaves the loop early, TearDown()
        // clears the faults instead.
        content().server->clearFaults();
    }
}

// Both packages are stale and only data fails. Since events gets its new stamp and data keeps the
// old one, the second run asks for data alone.
TEST_F(UpdateFailureTest, TheNextRunTriesTheFailedPackageAgainAndTheOthersOfARunStillInstall) {
    boot("fr", "fr");
    site->versions["data"] = kNewStamp;
    site->versions["events"] = kNewStamp;
    site->write();
    content().server->setFault(site->packagePath("fr", "data"), {.status = 500});
    runUpdateScreen();
    expectNetworkErrorAlert();
    EXPECT_EQ(packageRequests(), (std::vector<std::string>{"fr/data", "fr/events"})) << "the run goes on";
    EXPECT_EQ(stamp("data"), kStamp);
    EXPECT_EQ(stamp("events"), kNewStamp);

    // Buttons count from 1, and this alert has only the OK button.
    ASSERT_TRUE(driver->pressAlert(1));
    content().server->clearFaults();
    // Forgets the first run's requests, so the list below is that of the second run.
    content().server->clearRequests();
    runUpdateScreen();
    EXPECT_EQ(packageRequests(), std::vector<std::string>{"fr/data"});
    EXPECT_EQ(stamp("data"), kNewStamp);
    EXPECT_EQ(sys().scenes().currentSceneName(), kAfterReInit);
    expectContentReadable();
}

TEST_F(UpdateFailureTest, AVersionsFileThatDoesNotComeNeverReplacesTheStoredOne) {
    struct Case {
        std::string name;
        std::function<void(Site&)> breakIt;
        // The content base is fixed at boot, so this case is set up there and its breakIt has
        // nothing to do.
        bool serverDown;
    };
    const std::vector<Case> cases = {
        {"server down", [](Site&) {}, true},
        {"404", [](Site& s) { content().server->setFault(s.versionsPath(), {.status = 404}); }, false},
        {"500", [](Site& s) { content().server->setFault(s.versionsPath(), {.status = 500}); }, false},
        {"answer cut short", [](Site& s) { content().server->setFault(s.versionsPath(), {.cutBody = true}); }, false},
        {"a page instead of the file",
         [](Site& s) { s.writeRaw("<html>Sign in to the hotel wifi</html>"); },
         false},
        {"an object without a package address", [](Site& s) { s.writeRaw("{}"); }, false},
        {"a package address that is not a web address",
         [](Site& s) { s.writeRaw(R"({"path": "file:///etc", "data": "2026-06-16"})"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        json settings = json::object();
        // boot() keeps a contentBase it is given instead of the site's address.
        if (c.serverDown) settings["contentBase"] = "http://127.0.0.1:" + std::to_string(deadPort()) + "/gone";
        boot("fr", "fr", settings);
        const std::string before = storedVersions();
        site->versions["data"] = kNewStamp;
        site->write();
        // Here the breaking comes after write(), the other way round than for the packages:
        // write() would put a good versions file back over the bytes of writeRaw().
        c.breakIt(*site);
        content().server->clearRequests();

        runUpdateScreen();
        expectNetworkErrorAlert();
        EXPECT_EQ(storedVersions(), before);
        EXPECT_TRUE(packageRequests().empty());
        EXPECT_FALSE(update().dbVersionDownloadState.has_value()) << "consumed";
        EXPECT_FALSE(hourGlassShown());
        EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
        expectNothingLeftBehind();

        // The home screen's own daily fetch reports the failure and keeps the file too.
        ASSERT_TRUE(driver->pressAlert(1));
        // This only fetches the versions file. No update run polls the state, so kFailed is still
        // there to be read.
        update().getDBVersion();
        ASSERT_TRUE(runUntil([this] { return update().dbVersionDownloadState == UpdateApp::kFailed; }));
        EXPECT_EQ(storedVersions(), before);
        content().server->clearFaults();
    }
}

TEST_F(UpdateFailureTest, AFirstInstallWithoutTheServerLeavesTheFirstInstallScreenForAnotherTry) {
    boot("en", std::nullopt, {{"contentBase", "http://127.0.0.1:" + std::to_string(deadPort())}});
    update().firstTimeUpdate({});
    ASSERT_TRUE(settle());
    expectNetworkErrorAlert();
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.firstInstall");
    // Nothing was installed before this boot, so the file could only have come from the failed
    // fetch.
    EXPECT_FALSE(fs::exists(documents() / "dbVersions"));
    EXPECT_EQ(update().validateDBIntegrity(), UpdateApp::kContentMissing);
}

// The first run finds no versions file, since boot() without an installed language writes none,
// and stays silent. The second finds one that breaks off inside its JSON and, as it shows the
// hour-glass, ends on the alert.
TEST_F(UpdateFailureTest, AMissingVersionsFileStopsOnlyARunThatShowsTheHourGlass) {
    boot("fr");
    update().downloadUpdates({.doNotReinit = true, .askUserToUpdateNow = true});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(alert()) << "the home screen's check says nothing";
    EXPECT_TRUE(hourGlassCalls().empty());

    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the run reads it.
    std::ofstream(documents() / "dbVersions") << "{\"path\": ";
    update().downloadUpdates({.showHourGlass = true, .ignoreTimeStamp = true});
    ASSERT_TRUE(settle());
    expectNetworkErrorAlert();
    EXPECT_FALSE(hourGlassShown());
    EXPECT_TRUE(packageRequests().empty());
}

TEST_F(UpdateFailureTest, APackageTheServerNoLongerListsIsNotStale) {
    // Erased before boot(), so the device's stored versions file lacks both packages and
    // installEarlierRun() gives them no stamp. With ignoreTimeStamp the other six are fetched.
    site->versions.erase("helpAndInfo");
    site->versions.erase("ads");
    site->write();
    boot("fr", "fr");
    update().downloadUpdates({.showHourGlass = true, .ignoreTimeStamp = true});
    ASSERT_TRUE(settle());
    EXPECT_EQ(packageRequests(), (std::vector<std::string>{"fr/data", "fr/newFeatures", "fr/events", "fr/iCircuit",
                                                           "fr/whereAreYou", "fr/regionsInfo"}));
    EXPECT_EQ(sys().scenes().currentSceneName(), kAfterReInit);
}

}  // namespace
}  // namespace update_test

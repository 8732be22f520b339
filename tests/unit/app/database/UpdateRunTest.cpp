// Update runs against the content server: the first install, one stale package,
// the question and its No, a language change, every option set, the 100 ms polls
// and the hour-glass's percentages.
#include "app/database/contentConnections.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackupExclusion.h"
#include "tests/unit/app/database/UpdateFixture.h"
#include "tests/unit/app/database/ZipCraft.h"

namespace update_test {
namespace {

using HourGlassParams = valdoria::UiLib::HourGlassParams;
using valdoria::UpdateApp;
using valdoria::UpdateOptions;

// The helpers turn what the guide did into lists and maps that a test compares whole, so a wrong
// order or an extra entry shows as well as a missing one. They read the guide of the latest
// boot().
class UpdateRunTest : public UpdateTest {
protected:
    std::string text(const std::string& key) { return guide().localization->get(key).value_or("?"); }
    // The titles and values the hour-glass showed, in order, without repeats.
    std::vector<std::string> titles() {
        // Progress calls repeat a package's title with new values, so equal neighbours are joined
        // into one. A title that came back after another would be listed again, and a test would
        // see it.
        std::vector<std::string> shown;
        for (const auto& call : hourGlassCalls()) {
            if (call["mode"] == HourGlassParams::kSetTexts && (shown.empty() || shown.back() != call["title"])) {
                shown.push_back(call["title"]);
            }
        }
        return shown;
    }
    // Repeats stay in, unlike in titles(): the percentage test walks through the whole sequence.
    std::vector<std::string> values() {
        std::vector<std::string> shown;
        for (const auto& call : hourGlassCalls()) {
            if (call["mode"] == HourGlassParams::kSetTexts) shown.push_back(call["value"]);
        }
        return shown;
    }
    // Searches the calls of the whole boot, so it stays true after the hour-glass has gone.
    // hourGlassShown() tells whether it is up now.
    bool hourGlassWasShown() {
        for (const auto& call : hourGlassCalls())
            if (call["mode"] == HourGlassParams::kShow) return true;
        return false;
    }
    // filesIn() leaves the guide's own files out on either side, so this compares directly with
    // installedFiles().
    std::map<std::string, std::string> referenceFiles(const std::string& lang) {
        return filesIn(content().installed.at(lang));
    }
    // dbTable is in download order, so the result compares with packageRequests() as it stands.
    std::vector<std::string> allPackages(const std::string& lang) {
        std::vector<std::string> names;
        for (const auto& name : UpdateApp::dbTable) names.push_back(lang + "/" + name);
        return names;
    }
    // Stops at the first leftover file, which the added failure names. The staging folder is
    // looked at only when the temporary folder is empty.
    bool noLeftovers() {
        for (const auto& entry : fs::directory_iterator(sys().folders().temporary)) {
            ADD_FAILURE() << "left in the temporary folder: " << entry.path();
            return false;
        }
        return !fs::exists(documents() / valdoria::PackageInstaller::kStagingFolder);
    }
    // Call it after boot(), which copies the site's stamps to the device. Called before, the
    // packages would count as installed with the new stamp and nothing would be stale.
    void makeStale(const std::vector<std::string>& names) {
        for (const auto& name : names) site->versions[name] = kNewStamp;
        site->write();
    }
    // The home screen's daily check: the versions file is fetched and stored.
    void fetchVersions() {
        update().getDBVersion();
        ASSERT_TRUE(runUntil([this] { return update().dbVersionDownloadState == UpdateApp::kDone; }));
        // During a run the poll consumes this state. No run is going on here, so the helper clears
        // it before the test starts one.
        update().dbVersionDownloadState.reset();
    }
};

// Boots with nothing installed, once per language, and checks the whole way from the first request
// to the files on disk, their indexes and their backup marks.
TEST_F(UpdateRunTest, AFirstInstallFetchesEveryPackageInTheLanguageThenReinitialises) {
    for (const std::string lang : {"fr", "en"}) {
        SCOPED_TRACE(lang);
        boot(lang);
        // Drops any request made while booting, because the first one in the list must be that for
        // the versions file.
        content().server->clearRequests();
        ASSERT_EQ(sys().scenes().currentSceneName(), "screens.firstInstall");
        update().firstTimeUpdate({});
        EXPECT_TRUE(hourGlassShown());
        ASSERT_TRUE(settle());

        auto requests = siteRequests();
        ASSERT_FALSE(requests.empty());
        // The address carries the clock's seconds, and the expected ones are read after the run.
        // One poll for the versions file and one for each of eight packages make 900 ms, which
        // stays within a second.
        EXPECT_EQ(requests.front(), "valdoria/db/dbVersions5.1?=useless=" + std::to_string(sys().clock().epochSeconds()))
            << "the clock did not pass a whole second during the run";
        EXPECT_EQ(packageRequests(), allPackages(lang)) << "in download order, without the travel offers";
        for (const auto& name : UpdateApp::dbTable) EXPECT_EQ(stamp(name), kStamp) << name;
        std::vector<std::string> expectedTitles;
        // The 8 is the number of packages in dbTable written out, both as the limit and in the
        // text, so a new package means changing both.
        for (int i = 1; i <= 8; ++i) {
            expectedTitles.push_back(text("network.updateData") + " " + std::to_string(i) + text("network.updateOf") + "8");
        }
        EXPECT_EQ(titles(), expectedTitles);
        EXPECT_FALSE(hourGlassShown());
        EXPECT_EQ(sys().scenes().currentSceneName(), kAfterReInit);
        EXPECT_TRUE(guide().uiLib->flushAdsTable);

        EXPECT_EQ(differences(installedFiles(), referenceFiles(lang)), "") << "every file of every package, in that language";
        // The comparison above leaves the index folder out, so the indexes of these two databases
        // are checked through a connection of their own.
        for (const char* indexed : {"data.db", "events.db"}) {
            valdoria::ContentConnections connections(documents());
            EXPECT_TRUE(connections.open(documents() / indexed).indexed) << "the guide's index of " << indexed;
        }
        // One file at the top of the documents folder and one in a subfolder, since the mark has
        // to reach both.
        EXPECT_TRUE(platform::isExcludedFromBackup(documents() / "data.db"));
        EXPECT_TRUE(platform::isExcludedFromBackup(documents() / "newFeatures/features.db"));
        EXPECT_TRUE(noLeftovers());
        expectContentReadable();
    }
}

TEST_F(UpdateRunTest, TheHomeCheckAsksThenFetchesOnlyTheStalePackageAndStoresItsStamp) {
    boot("fr", "fr");
    // The server's new French events are the English ones: a package that really changed.
    site->replacePackage("fr", "events", platform::readFile(site->packageFile("en", "events")));
    makeStale({"events"});
    fetchVersions();
    content().server->clearRequests();

    // The run stops at the question, because events is stale and the options ask first. Nothing
    // has been fetched while the alert is up.
    update().downloadUpdates({.doNotReinit = true, .askUserToUpdateNow = true});
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, text("update.perform"));
    EXPECT_EQ(alert()->message, text("update.newUpdateAvailable"));
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{text("app.no"), text("app.yes")}));
    EXPECT_FALSE(hourGlassWasShown()) << "the hour-glass waits for the answer";
    // Button 2 is Yes: buttons count from 1 in the order checked above.
    ASSERT_TRUE(driver->pressAlert(2));
    ASSERT_TRUE(settle());

    EXPECT_EQ(packageRequests(), std::vector<std::string>{"fr/events"});
    EXPECT_EQ(stamp("events"), kNewStamp);
    EXPECT_EQ(stamp("data"), kStamp);
    // The count covers the stale packages only, so it reads 1 of 1 and not 1 of 8.
    EXPECT_EQ(titles(), std::vector<std::string>{text("network.updateData") + " 1" + text("network.updateOf") + "1"});
    // The English bytes prove that the file was replaced. With the same French package published
    // again, an untouched file would pass as well.
    EXPECT_EQ(installedFiles().at("events.db"), referenceFiles("en").at("events.db"));
    EXPECT_EQ(sys().scenes().currentSceneName(), kAfterReInit) << "a run that downloads ignores doNotReinit";
    expectContentReadable();
}

TEST_F(UpdateRunTest, NoToTheQuestionChangesNothingAndItComesAgainAtTheNextCheck) {
    boot("fr", "fr");
    makeStale({"events", "ads"});
    fetchVersions();
    content().server->clearRequests();
    auto before = installedFiles();

    update().downloadUpdates({.doNotReinit = true, .askUserToUpdateNow = true});
    // Button 1 is No.
    ASSERT_TRUE(driver->pressAlert(1));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(hourGlassCalls().empty());
    EXPECT_TRUE(packageRequests().empty());
    EXPECT_EQ(stamp("events"), kStamp);
    EXPECT_EQ(differences(installedFiles(), before), "");
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
    EXPECT_FALSE(alert());

    // No left the old stamps in place, so the next check finds the same two packages stale and has
    // to ask again.
    fetchVersions();
    update().downloadUpdates({.doNotReinit = true, .askUserToUpdateNow = true});
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, text("update.perform"));
}

// The device's stamps equal the listed ones, so comparing stamps alone would fetch nothing. The
// run still has to replace all the French files.
TEST_F(UpdateRunTest, ALanguageChangeFetchesEveryPackageOfTheNewLanguageWhateverTheStamps) {
    boot("fr", "fr");
    content().server->clearRequests();
    // Set before the run, because the language is part of each package's address: en/data instead
    // of fr/data.
    guide().localization->setLanguage("en");
    update().downloadUpdates({.showHourGlass = true, .ignoreTimeStamp = true});
    EXPECT_TRUE(hourGlassShown());
    ASSERT_TRUE(settle());
    EXPECT_EQ(packageRequests(), allPackages("en"));
    EXPECT_EQ(differences(installedFiles(), referenceFiles("en")), "");
    EXPECT_EQ(sys().scenes().currentSceneName(), kAfterReInit);
    EXPECT_FALSE(hourGlassShown());
    expectContentReadable();
}

// The French events package has the same stamp as the English one the server lists, so the stamp
// cannot show that it is still the old language. The second run does not ignore stamps and must
// fetch en/events all the same, and the third must find nothing to do.
TEST_F(UpdateRunTest, APackageOfALanguageChangeThatFailsStaysStaleUntilItComesInTheNewLanguage) {
    boot("fr", "fr");
    guide().localization->setLanguage("en");
    // Only the English events package fails. The other seven install, which leaves the device with
    // two languages until the next run.
    content().server->setFault(site->packagePath("en", "events"), {.status = 500});
    update().downloadUpdates({.showHourGlass = true, .ignoreTimeStamp = true});
    ASSERT_TRUE(settle());
    ASSERT_TRUE(alert()) << "the failed package ends the run on the alert";
    ASSERT_TRUE(driver->pressAlert(1));
    EXPECT_EQ(stamp("events"), kStamp) << "the server's stamp, of the French package still installed";

    content().server->clearFaults();
    content().server->clearRequests();
    update().firstTimeUpdate({.doNotReinit = true, .showNoUpdateDialog = true});
    ASSERT_TRUE(settle());
    EXPECT_EQ(packageRequests(), std::vector<std::string>{"en/events"});
    // Covers all packages, so it also shows that the seven from the first run were kept.
    EXPECT_EQ(differences(installedFiles(), referenceFiles("en")), "");

    content().server->clearRequests();
    update().firstTimeUpdate({.doNotReinit = true, .showNoUpdateDialog = true});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(packageRequests().empty()) << "everything is in the new language now";
}

// Installs a data package with one file more than the generated one, then the generated one under
// a later stamp. The extra file must go, and the rest must equal the reference again.
TEST_F(UpdateRunTest, AFileThatNoPackageListsAnyMoreIsRemoved) {
    boot("fr", "fr");
    const fs::path dataDb = content().installed.at("fr") / "data.db";
    // Read before the site's file is replaced, so that the same package can be published again
    // below.
    const std::string generated = platform::readFile(site->packageFile("fr", "data")).value_or("");
    site->replacePackage("fr", "data",
                         craftZip({{"data.db", platform::readFile(dataDb).value_or("")}, {"extra/old.png", "old"}}));
    makeStale({"data"});
    update().firstTimeUpdate({.doNotReinit = true, .showNoUpdateDialog = true});
    ASSERT_TRUE(settle());
    // Asserted, because without the file here its absence at the end would prove nothing.
    ASSERT_TRUE(fs::exists(documents() / "extra/old.png"));

    site->replacePackage("fr", "data", generated);
    // Has to differ from kNewStamp, which the device holds by now, or the package would not be
    // stale.
    site->versions["data"] = "2026-06-17";
    site->write();
    update().firstTimeUpdate({.doNotReinit = true, .showNoUpdateDialog = true});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(fs::exists(documents() / "extra/old.png")) << "the package's new version no longer lists it";
    EXPECT_EQ(differences(installedFiles(), referenceFiles("fr")), "");
    expectContentReadable();
}

// Goes through all 32 combinations of the five options over one package, and checks for each
// whether the run asks, fetches, shows the hour-glass, and where it ends.
TEST_F(UpdateRunTest, EveryOptionSetEndsAsItsOptionsSay) {
    // The site lists one small package, current on the device: only ignoreTimeStamp makes it stale.
    site->versions = {{"path", site->versions["path"]}, {"whereAreYou", kStamp}};
    site->write();
    // ReInit ends on the new-features screen without an alert, UpToDate on the home screen with
    // the "none" alert, and Stays on the home screen without one.
    enum class End { ReInit, UpToDate, Stays };
    struct Case {
        UpdateOptions options;
        bool asks, fetches, hourGlass;
        End end;
    };
    // H showHourGlass, I ignoreTimeStamp, R doNotReinit, N showNoUpdateDialog, A askUserToUpdateNow.
    auto opts = [](bool h, bool i, bool r, bool n, bool a) { return UpdateOptions{h, i, r, n, a}; };
    const std::vector<Case> cases = {
        //       H      I      R      N      A        asks   fetch  glass  end
        {opts(false, false, false, false, false), false, false, false, End::ReInit},
        {opts(false, false, false, false, true), false, false, false, End::ReInit},
        {opts(false, false, false, true, false), false, false, false, End::ReInit},
        {opts(false, false, false, true, true), false, false, false, End::ReInit},
        {opts(false, false, true, false, false), false, false, false, End::Stays},
        {opts(false, false, true, false, true), false, false, false, End::Stays},
        {opts(false, false, true, true, false), false, false, false, End::UpToDate},
        {opts(false, false, true, true, true), false, false, false, End::UpToDate},
        {opts(false, true, false, false, false), false, true, false, End::ReInit},
        {opts(false, true, false, false, true), true, true, true, End::ReInit},
        {opts(false, true, false, true, false), false, true, false, End::ReInit},
        {opts(false, true, false, true, true), true, true, true, End::ReInit},
        {opts(false, true, true, false, false), false, true, false, End::ReInit},
        {opts(false, true, true, false, true), true, true, true, End::ReInit},
        {opts(false, true, true, true, false), false, true, false, End::ReInit},
        {opts(false, true, true, true, true), true, true, true, End::ReInit},
        {opts(true, false, false, false, false), false, false, true, End::ReInit},
        {opts(true, false, false, false, true), false, false, false, End::ReInit},
        {opts(true, false, false, true, false), false, false, true, End::ReInit},
        {opts(true, false, false, true, true), false, false, false, End::ReInit},
        {opts(true, false, true, false, false), false, false, true, End::Stays},
        {opts(true, false, true, false, true), false, false, false, End::Stays},
        {opts(true, false, true, true, false), false, false, true, End::UpToDate},
        {opts(true, false, true, true, true), false, false, false, End::UpToDate},
        {opts(true, true, false, false, false), false, true, true, End::ReInit},
        {opts(true, true, false, false, true), true, true, true, End::ReInit},
        {opts(true, true, false, true, false), false, true, true, End::ReInit},
        {opts(true, true, false, true, true), true, true, true, End::ReInit},
        {opts(true, true, true, false, false), false, true, true, End::ReInit},
        {opts(true, true, true, false, true), true, true, true, End::ReInit},
        {opts(true, true, true, true, false), false, true, true, End::ReInit},
        {opts(true, true, true, true, true), true, true, true, End::ReInit},
    };
    for (const auto& c : cases) {
        const auto& o = c.options;
        SCOPED_TRACE(testing::Message() << "H" << o.showHourGlass << " I" << o.ignoreTimeStamp << " R" << o.doNotReinit
                                        << " N" << o.showNoUpdateDialog << " A" << o.askUserToUpdateNow);
        // A new boot per row gives a package that is current again and an empty list of hour-glass
        // calls, so no row sees what an earlier one left.
        boot("fr", "fr");
        content().server->clearRequests();
        update().downloadUpdates(o);
        if (c.asks) {
            ASSERT_TRUE(alert());
            EXPECT_EQ(alert()->title, text("update.perform"));
            // Holds even with H set: the hour-glass comes only after Yes.
            EXPECT_FALSE(hourGlassWasShown());
            ASSERT_TRUE(driver->pressAlert(2));
        }
        ASSERT_TRUE(settle());
        EXPECT_EQ(packageRequests(), c.fetches ? std::vector<std::string>{"fr/whereAreYou"} : std::vector<std::string>{});
        EXPECT_EQ(hourGlassWasShown(), c.hourGlass);
        // Whether or not it was shown, the hour-glass must be gone once the run is over.
        EXPECT_FALSE(hourGlassShown());
        switch (c.end) {
            case End::ReInit:
                EXPECT_EQ(sys().scenes().currentSceneName(), kAfterReInit);
                EXPECT_FALSE(alert());
                break;
            case End::UpToDate:
                EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
                ASSERT_TRUE(alert());
                EXPECT_EQ(alert()->title, text("network.updateData"));
                EXPECT_EQ(alert()->message, text("update.none"));
                EXPECT_EQ(alert()->buttons, std::vector<std::string>{text("app.ok")});
                break;
            case End::Stays:
                EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
                EXPECT_FALSE(alert());
                break;
        }
    }
}

// Walks through a run of two packages by hand. At 100 ms the poll takes up the versions file and
// starts the first package, at 200 ms it starts the second, and at 300 ms it ends the run with the
// re-initialisation.
TEST_F(UpdateRunTest, TheRunLooksAtItsStatesEvery100Ms) {
    boot("fr", "fr");
    driver->idle();  // the home ad's slide-in moves the clock: it ends first
    makeStale({"whereAreYou", "helpAndInfo"});
    content().server->clearRequests();
    update().firstTimeUpdate({.doNotReinit = true});
    const double start = sys().clock().nowMs();

    driver->idle();
    EXPECT_EQ(sys().clock().nowMs(), start) << "waiting for the server moves no virtual time";
    EXPECT_EQ(update().dbVersionDownloadState, UpdateApp::kDone);
    EXPECT_TRUE(packageRequests().empty());
    // At 99 ms the versions file has long arrived, but nothing may be asked for yet. The one
    // millisecond below makes the poll due.
    driver->advance(UpdateApp::kPollMs - 1);
    EXPECT_TRUE(packageRequests().empty());
    driver->advance(1);
    EXPECT_FALSE(update().dbVersionDownloadState.has_value()) << "consumed by the poll";

    // The package is fetched and installed in real time within this idle(), so its state and stamp
    // are there before the next poll is due.
    driver->idle();
    EXPECT_EQ(packageRequests(), std::vector<std::string>{"fr/whereAreYou"});
    EXPECT_EQ(update().dbDownloadState, UpdateApp::kDone);
    EXPECT_EQ(stamp("whereAreYou"), kNewStamp);
    driver->advance(UpdateApp::kPollMs - 1);
    EXPECT_EQ(packageRequests().size(), 1u);
    driver->advance(1);
    driver->idle();
    EXPECT_EQ(packageRequests(), (std::vector<std::string>{"fr/whereAreYou", "fr/helpAndInfo"}));
    // Both packages have been asked for, but the run ends only at the next poll, so the home
    // screen is still up.
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
    driver->advance(UpdateApp::kPollMs);
    EXPECT_EQ(sys().scenes().currentSceneName(), kAfterReInit);
    EXPECT_FALSE(update().isUpdating());
}

// Runs the same update with and without a Content-Length, and reads the two phases, download and
// index build, out of the one list of percentages.
TEST_F(UpdateRunTest, TheHourGlassShowsTheShareReceivedAndAHundredWithoutALengthThenTheIndexBuild) {
    for (bool withLength : {true, false}) {
        SCOPED_TRACE(withLength ? "with Content-Length" : "without Content-Length");
        // The first round left kNewStamp in the site's versions. Without going back to kStamp, the
        // second boot() would take the new stamp as installed and data would not be stale.
        site->versions["data"] = kStamp;
        site->write();
        boot("fr", "fr");
        makeStale({"data"});
        // Without a length no share can be worked out, so each value of the download must then be
        // 100%.
        if (!withLength) content().server->setFault(site->packagePath("fr", "data"), {.noLength = true});
        update().firstTimeUpdate({});
        ASSERT_TRUE(settle());
        EXPECT_EQ(stamp("data"), kNewStamp);
        // The download's share, then the share of the guide's index built of the package:
        // each grows and ends at a hundred.
        auto shown = values();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "100%");
        // A value lower than the one before starts a new phase. For 0, 40, 100, 0, 100 the drop
        // from 100 to 0 makes phases 2; starting last at -1 keeps a first 0 from counting as a
        // drop.
        int last = -1, phases = 1;
        for (const auto& value : shown) {
            ASSERT_EQ(value.back(), '%') << value;
            // Takes the number without its percent sign: "40%" gives 40.
            int percent = std::stoi(value.substr(0, value.size() - 1));
            if (percent < last) {
                EXPECT_EQ(last, 100) << "the download ended at a hundred before the index began";
                ++phases;
            } else if (!withLength && phases == 1) {
                // Applies to the download only: once phases is 2 the values belong to the index
                // build, which may start below a hundred.
                EXPECT_EQ(percent, 100);
            }
            EXPECT_LE(percent, 100);
            last = percent;
        }
        // One phase would mean that no index progress was shown, three that a percentage fell back
        // within a phase.
        EXPECT_EQ(phases, 2) << "the index build follows the download";
        EXPECT_EQ(titles(), std::vector<std::string>{text("network.updateData") + " 1" + text("network.updateOf") + "1"});
        content().server->clearFaults();
    }
}

}  // namespace
}  // namespace update_test

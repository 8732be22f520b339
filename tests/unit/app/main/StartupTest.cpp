// Start-up of the whole guide: the first-run defaults, the values derived from a
// stored settings file, the first screen, and what reaches the file and when.
#include "tests/unit/app/main/StartupFixture.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace startup_test {
namespace {

// Each test boots the whole app through the fixture, which replaces the driver, and then reads
// three things: the app's own objects, the documents folder and the calls the recorder kept. A
// boot starts from a new documents folder, holding just what the EarlierRun or the beforeStart
// hook puts there, so a loop over cases isn't affected by the file an earlier case saved. The
// console lines do add up over the boots of one test. References taken from guide() or sys()
// belong to the current driver and must be fetched again after the next boot. System events go
// through systemEvent, which also lets the host handle them before the checks run.
TEST_F(StartupTest, AFirstRunKeepsItsDefaultsInMemoryUntilTheSuspendSavesThem) {
    struct Case {
        std::string deviceLanguage;
        std::string language;
    };
    // A German device ends up in French, so the fallback for a language the guide doesn't offer is
    // French and not English.
    for (const auto& c : std::vector<Case>{{"en", "en"}, {"fr", "fr"}, {"de", "fr"}}) {
        SCOPED_TRACE("device language " + c.deviceLanguage);
        platform::DriverOptions options;
        options.language = c.deviceLanguage;
        boot(options);
        // The whole object is compared, so an extra default fails the test just as a missing one
        // does. The unit and the scheme checked further down still come out as 1 and dark,
        // although neither has a stored key.
        const json expected = {
            {"queryRadius", 25}, {"uiQuickTransition", false}, {"mapType", "mapStatic"}, {"language", c.language}};
        EXPECT_EQ(guide().appProps->prop(), expected) << "no distanceUnit, no displayedTheme";
        EXPECT_FALSE(settingsFileExists()) << "start-up saves nothing";
        EXPECT_EQ(guide().localization->getLanguage(), c.language);
        EXPECT_EQ(guide().helperLib->defaultTransitionTime, 500);
        EXPECT_EQ(guide().gpsLib->unitMetric, 1);
        EXPECT_EQ(guide().uiLib->uiSheme, "dark");
        EXPECT_EQ(guide().map->type, valdoria::Map::kOfflineTiles);

        // Suspend is the first moment anything reaches the disk, and the file must then equal what
        // was in memory.
        systemEvent(platform::SystemEventType::ApplicationSuspend);
        EXPECT_EQ(settingsFile(), expected);
        // The mask keeps only the nine permission bits, so set-id and sticky bits don't disturb
        // the comparison; what remains must be read and write for the owner alone.
        EXPECT_EQ(fs::status(documents() / kSettingsFile).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << "the store will hold the account's session token";
    }
}

TEST_F(StartupTest, StoredSettingsDecideTheTransitionTimeUnitSchemeAndMap) {
    struct Case {
        json stored;
        int transitionMs, unitMetric;
        std::string scheme;
        int mapType;
    };
    // A row stores just the keys it is about, and its other columns show what an absent key gives:
    // the first row stores only the quick transition, so it expects 150 ms but still unit 1, dark
    // and map 0. Both "mi" and "miles" give unit 0, and a mapType nobody knows counts as the
    // native map, 1.
    const std::vector<Case> cases = {
        {{{"uiQuickTransition", true}}, 150, 1, "dark", 0},
        {{{"uiQuickTransition", false}}, 500, 1, "dark", 0},
        {{{"distanceUnit", "mi"}, {"displayedTheme", "white"}}, 500, 0, "white", 0},
        {{{"distanceUnit", "km"}, {"displayedTheme", "dark"}}, 500, 1, "dark", 0},
        {{{"distanceUnit", "miles"}}, 500, 0, "dark", 0},
        {{{"mapType", "mapGoogle"}}, 500, 1, "dark", 1},
        {{{"mapType", "anything else"}}, 500, 1, "dark", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        bootWithSettings(c.stored);
        EXPECT_EQ(guide().helperLib->defaultTransitionTime, c.transitionMs);
        EXPECT_EQ(guide().gpsLib->unitMetric, c.unitMetric);
        EXPECT_EQ(guide().uiLib->uiSheme, c.scheme);
        EXPECT_EQ(guide().map->type, c.mapType);
        // Deriving values must not rewrite their source: what was stored reads back unchanged,
        // even the unknown mapType.
        for (auto& [key, value] : c.stored.items()) EXPECT_EQ(guide().appProps->get(key), value) << key;
    }
}

// The stored 0 and false are there because a default applied to "empty" values instead of absent
// keys would turn the radius into 25. The device speaks English, so French can only come from the
// file.
TEST_F(StartupTest, StoredValuesAndLanguageAreKeptOverTheDefaults) {
    platform::DriverOptions english;
    english.language = "en";
    bootWithSettings({{"queryRadius", 0}, {"uiQuickTransition", false}, {"language", "fr"}}, english);
    EXPECT_EQ(guide().appProps->get("queryRadius"), json(0));
    EXPECT_EQ(guide().localization->getLanguage(), "fr");
    EXPECT_EQ(guide().appProps->get("language"), json("fr"));
}

// The same check runs for both states of the folder: no usable content leads to the install
// screen, a versions file with a place database leads home. Asking busy() straight after the boot,
// with no further advance, is what shows that no scene effect is still running.
TEST_F(StartupTest, TheFirstSceneFollowsTheInstalledContentWithoutAnEffect) {
    boot();
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.firstInstall");
    EXPECT_FALSE(sys().scenes().busy());
    EXPECT_TRUE(driver->shows("Download initial content"));

    boot({}, EarlierRun{std::nullopt, true});
    EXPECT_EQ(sys().scenes().currentSceneName(), "screens.home");
    EXPECT_FALSE(sys().scenes().busy());
    EXPECT_TRUE(driver->shows("Guide")) << "the home screen's first tab";
}

// Which of the named libraries are mapped in this process.
std::vector<std::string> mappedAmong(const std::vector<std::string>& names) {
    // Linux lists the mappings of the process here, one per line with the file's path at the end.
    // A library usually has several mappings, and the set reduces them to one name.
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> found;
    for (std::string line; std::getline(maps, line);) {
        for (const auto& name : names) {
            // The slash ties the match to the start of a file name, and the dot that ends most of
            // the names passed in stops a longer library name from matching: "/libzip." is found
            // in a path ending in "/libzip.so". "libSDL2" has no dot and so matches whatever
            // follows it.
            if (line.find("/" + name) != std::string::npos) found.insert(name);
        }
    }
    return {found.begin(), found.end()};
}

TEST_F(StartupTest, TheFirstHomeFrameIsDrawnWithoutTheArchiveWindowSoundOrNetworkLibraries) {
    // In a process of its own, where no earlier test has unpacked or downloaded anything.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process and reports only through its exit code, 0 when the home
    // frame was drawn and none of the libraries is mapped. The maps are read after drawnFrame(),
    // so a library that drawing pulls in counts too. The names go to stderr to explain a failure,
    // since the empty pattern accepts whatever is printed there. _Exit leaves at once, without
    // running destructors or exit handlers that might load more.
    EXPECT_EXIT(
        {
            boot({}, EarlierRun{std::nullopt, true});
            const bool drawn = sys().scenes().currentSceneName() == "screens.home" && driver->drawnFrame().width > 0;
            const auto mapped = mappedAmong({"libzip.", "libcrypto.", "libSDL2", "libcurl.", "libsndfile."});
            for (const auto& name : mapped) std::fprintf(stderr, "loaded at start: %s\n", name.c_str());
            std::_Exit(drawn && mapped.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StartupTest, ALegacyPasswordIsRemovedAndTheStoreSavedAtOnce) {
    bootWithSettings({{"accountPswd", "hunter2"}, {"accountUserName", "ana@example.org"}});
    EXPECT_TRUE(guide().appProps->get("accountPswd").is_null());
    // The exact comparison dates the save: one made later in start-up would also have carried
    // queryRadius, language and the other defaults into the file. This is the one case here where
    // starting writes the settings.
    EXPECT_EQ(settingsFile(), json({{"accountUserName", "ana@example.org"}}))
        << "saved before the defaults are applied";
    EXPECT_TRUE(consoleHas("removed a stored account password"));
}

TEST_F(StartupTest, ADamagedSettingsFileIsKeptAsideAndTheDefaultsApply) {
    // The text breaks off after the 40, so it doesn't parse. Getting 25 below shows that nothing
    // is salvaged from the readable part.
    boot({}, EarlierRun{std::string("{\"queryRadius\": 40,"), false});
    EXPECT_EQ(guide().appProps->get("queryRadius"), json(25));
    EXPECT_TRUE(fs::exists(documents() / "appSettings.params.bad"));
    // The damaged file has moved to its .bad name, and no new one takes its place until a suspend
    // or an exit saves.
    EXPECT_FALSE(settingsFileExists());
    EXPECT_TRUE(consoleHas("appSettings.params.bad"));
}

// The driver is built directly because boot() sets beforeStart itself and would overwrite the hook
// that lays out these files.
TEST_F(StartupTest, TheTemporariesOfSavesInterruptedInEarlierRunsAreRemovedAtStart) {
    // A save's temporary is named with a leading dot, the target's name, ".tmp-" and six letters
    // or digits. The "notes" file below differs in the missing dot, so removing everything that
    // contains ".tmp-" would fail the test.
    const std::vector<std::string> interrupted = {".appSettings.params.tmp-a1B2c3", ".userPref.params.tmp-Zz9Yy8",
                                                  ".dbVersions.tmp-000000"};
    platform::DriverOptions options;
    options.beforeStart = [interrupted](platform::System& sys) {
        const fs::path& docs = sys.folders().documents;
        std::ofstream(docs / kSettingsFile) << json({{"queryRadius", 40}}).dump();
        for (const auto& name : interrupted) std::ofstream(docs / name) << "half a save";
        std::ofstream(docs / "notes.tmp-a1B2c3") << "not a save's";
    };
    driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    for (const auto& name : interrupted) EXPECT_FALSE(fs::exists(documents() / name)) << name;
    EXPECT_TRUE(fs::exists(documents() / "notes.tmp-a1B2c3")) << "not a name a save gives";
    // The real settings file sits beside its own leftover temporary and must survive the clean-up
    // with its 40.
    EXPECT_EQ(guide().appProps->get("queryRadius"), json(40));
    EXPECT_TRUE(consoleHas("removed 3 temporary files of interrupted saves"));
}

TEST_F(StartupTest, TheUserDatabasesAreMadeWholeWhileStartUpGoesOn) {
    // An earlier start was cut off while it wrote user.db under its staging name.
    const std::string staged = ".user.db.tmp-Ab3dE9";
    platform::DriverOptions options;
    options.beforeStart = [staged](platform::System& sys) {
        const fs::path& docs = sys.folders().documents;
        installMinimalContent(docs);
        // The explicit length of 16 keeps the zero byte that ends the SQLite header text; built
        // from the plain literal, the string would stop before it. The file thus begins like a
        // database and is then cut short.
        std::ofstream(docs / staged, std::ios::binary) << std::string("SQLite format 3\0", 16) << "cut";
    };
    driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
    // The home screen and the removed staging file are checked before idle(), so neither may
    // depend on the databases being finished.
    ASSERT_EQ(sys().scenes().currentSceneName(), "screens.home");
    EXPECT_FALSE(fs::exists(documents() / staged));

    // From here on the background work is done. Opening the databases earlier could find them
    // absent.
    ASSERT_TRUE(driver->idle());
    const std::pair<const char*, const char*> tables[] = {{"user.db", "favorite"}, {"budget.db", "other"}, {"myTrip.db", "day"}};
    for (const auto& [file, table] : tables) {
        auto db = platform::Database::openReadOnly(documents() / file);
        ASSERT_TRUE(db.has_value()) << file;
        EXPECT_TRUE(db->tableExists(table)) << file;
        EXPECT_EQ(fs::status(documents() / file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    // Neither a staging name nor an SQLite rollback journal may be left, which would point to a
    // file whose making or last transaction didn't finish.
    for (const auto& entry : fs::directory_iterator(documents())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find(".tmp-") == std::string::npos && name.find("-journal") == std::string::npos) << name;
    }
}

TEST_F(StartupTest, AMarkMadeWhileTheUserDatabasesAreBeingMadeIsKept) {
    boot({}, EarlierRun{std::nullopt, true});
    // Whether the file lane has made user.db by now or not, the mark waits for it.
    guide().userDB->updateFavorite("p1", true, 0);
    ASSERT_TRUE(driver->idle());
    // The mark is read back only after idle(), once the file exists and the waiting write has
    // reached it. Exactly one row means it was neither lost when user.db was put in place nor
    // written twice.
    const auto marks = guide().userDB->queryRawUserchoiceItems("favorite");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].itemId, "p1");
    EXPECT_TRUE(guide().userDB->addTrip("Été").has_value()) << "the other files are there too";
}

TEST_F(StartupTest, SuspendLogsTheSessionTimeBeforeItSaves) {
    boot();
    std::vector<bool> fileExistedAtLog;
    // The hook runs at the moment a call is recorded, so it captures whether the settings file
    // existed just then; looking afterwards could not tell the order. One entry of false means one
    // log, made before the save.
    sys().recorder().onRecord = [&](const json& entry) {
        if (entry.value("name", "") == "SessionTime") fileExistedAtLog.push_back(settingsFileExists());
    };
    driver->advance(90000);
    systemEvent(platform::SystemEventType::ApplicationSuspend);
    ASSERT_EQ(fileExistedAtLog, std::vector<bool>{false});
    EXPECT_TRUE(settingsFileExists());
    auto logged = analyticsEvents("SessionTime");
    ASSERT_EQ(logged.size(), 1u);
    // The logged time is in seconds: the 90000 ms advanced above give 90.
    EXPECT_EQ(logged[0]["params"]["time"], 90);
    // The hook refers to a local vector, so it must be cleared before the test ends; the driver
    // lives on until TearDown and could still record calls.
    sys().recorder().onRecord = nullptr;
}

TEST_F(StartupTest, ResumeFlushesTheWeatherCacheBeforeItLogsTheStart) {
    boot();
    std::vector<bool> cacheEmptyAtLog;
    sys().recorder().onRecord = [&](const json& entry) {
        if (entry.value("name", "") == "StartApp") cacheEmptyAtLog.push_back(guide().meteoLib->cityTimeStamp.empty());
    };
    // Without an entry the cache would be empty anyway and the check on the order would prove
    // nothing.
    guide().meteoLib->cityTimeStamp["Brumeval"] = {0, json::object()};
    systemEvent(platform::SystemEventType::ApplicationSuspend);
    systemEvent(platform::SystemEventType::ApplicationResume);
    // There is one entry here but two StartApp events below, because the hook was set after the
    // boot had already logged the cold start.
    EXPECT_EQ(cacheEmptyAtLog, std::vector<bool>{true});
    auto logged = analyticsEvents("StartApp");
    ASSERT_EQ(logged.size(), 2u) << "the cold start, then the resume";
    EXPECT_EQ(logged[0]["params"]["type"], "cold");
    EXPECT_EQ(logged[1]["params"]["type"], "resume");
    sys().recorder().onRecord = nullptr;
}

TEST_F(StartupTest, ExitSavesAndNoOtherEventDoes) {
    boot();
    // This gives the store an unsaved change, so a save by one of the three events that follow
    // would leave a file behind.
    guide().appProps->set("queryWhere", "city");
    systemEvent(platform::SystemEventType::ApplicationStart);
    systemEvent(platform::SystemEventType::ApplicationResume);
    systemEvent(platform::SystemEventType::ApplicationOpen, "valdoria://poi/12");
    EXPECT_FALSE(settingsFileExists());
    EXPECT_TRUE(consoleHas("valdoria://poi/12")) << "a link is only written to the console";

    systemEvent(platform::SystemEventType::ApplicationExit);
    EXPECT_EQ(settingsFile()["queryWhere"], "city");
}

TEST_F(StartupTest, PushIsSetUpWithTheBuildSettingsAndTheVersionTag) {
    boot();
    // This reference belongs to the first driver. The second boot below destroys it, which is why
    // the later checks go through sys() again.
    auto& push = sys().push();
    EXPECT_TRUE(push.isSetUp());
    EXPECT_EQ(push.appId(), guide().config.pushAppId);
    EXPECT_EQ(push.appId().size(), 36u);
    EXPECT_EQ(push.senderNumber().size(), 12u);
    EXPECT_EQ(push.tags().at("version"), "5.0");
    EXPECT_EQ(sys().statusBar().mode(), platform::StatusBarMode::Translucent);

    platform::DriverOptions edition;
    // Settings given to the driver take precedence over the ones built in, and the launch link,
    // like one opened later, shows up in the console.
    edition.settings = {{"pushAppId", "00000000-1111-2222-3333-444444444444"},
                        {"analyticsKeyAndroid", "EDITION-KEY"},
                        {"launchUrl", "https://valdoria.example/poi/3"}};
    boot(edition);
    EXPECT_EQ(sys().push().appId(), "00000000-1111-2222-3333-444444444444");
    EXPECT_EQ(sys().analytics().key(), "EDITION-KEY");
    EXPECT_TRUE(consoleHas("https://valdoria.example/poi/3"));
}

TEST_F(StartupTest, TheDesktopSimulatorsSendNoAnalyticsAndShareNothing) {
    struct Case {
        std::string platformName;
        bool outsideServices, backKey;
    };
    // The two flags vary separately: Android has both, the iPhone has the outside services but no
    // back key, and the two desktop names have the back key alone. One flag derived from the other
    // would fail on some row.
    const std::vector<Case> cases = {
        {"Android", true, true}, {"iPhone OS", true, false}, {"Win", false, true}, {"Mac OS X", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platformName);
        platform::DriverOptions options;
        options.platformName = c.platformName;
        boot(options);
        EXPECT_EQ(guide().gMainParams.doFlurry, c.outsideServices);
        EXPECT_EQ(guide().gMainParams.doFacebook, c.outsideServices);
        EXPECT_EQ(guide().socialShare->useFacebook, c.outsideServices);
        EXPECT_EQ(guide().helperLib->handlesBackKey(), c.backKey);
        EXPECT_TRUE(sys().push().isSetUp()) << "push set-up and the tag still run";
        EXPECT_EQ(sys().push().tags().count("version"), 1u);
        ASSERT_NE(guide().gMainParams.userPrefProps, nullptr);

        // The suspend and the resume cause the second and third event where analytics is on; on
        // the desktops the same steps must record none. The recorder belongs to the driver, so the
        // count starts afresh in each case.
        systemEvent(platform::SystemEventType::ApplicationSuspend);
        systemEvent(platform::SystemEventType::ApplicationResume);
        EXPECT_EQ(sys().analytics().isInitialized(), c.outsideServices);
        // The cold start, the session time and the resume.
        EXPECT_EQ(sys().recorder().callsOf("analytics.logEvent").size(), c.outsideServices ? 3u : 0u);
    }
}

}  // namespace
}  // namespace startup_test

// The circuit catalogue and a circuit's information screen over the generated
// content: the circuits of the search scope with their season or duration and
// distance, the package's bar (download, installed in the right version and
// language, removed, started), what the removal may touch, the bar while the package
// is unpacked, and a flow from the catalogue through a download from the content
// server to the player's stops, pins, guidance and commentary.
#include <sqlite3.h>

#include "app/libs/UiButton.h"
#include "app/maps/map.h"
#include "app/screens/iCircuit.h"
#include "app/screens/iCircuitInfo.h"
#include "app/screens/iCircuitList.h"
#include "app/libs/strLib.h"
#include "tests/support/CircuitPackage.h"
#include "tests/unit/app/screens/HomeFixture.h"
#include "tests/unit/app/screens/References.h"

namespace home_test {
namespace {

using valdoria::ICircuitInfo;
using valdoria::ICircuitList;

const fs::path kReferences = fs::path(VALDORIA_SOURCE_DIR) / "tests/e2e/reference/circuit";

TEST(CircuitSeason, OpenWithinItsBoundsOfEveryYearAndAcrossTheNewYear) {
    struct Case {
        std::optional<std::string> b, e;
        const char* today;
        bool open;
    } cases[] = {
        {"2019-06-01", "2031-09-30", "06-01", true},  {"2019-06-01", "2031-09-30", "09-30", true},
        {"2019-06-01", "2031-09-30", "05-31", false}, {"2019-06-01", "2031-09-30", "10-01", false},
        {"2025-11-01", "2026-03-31", "12-25", true},  {"2025-11-01", "2026-03-31", "03-31", true},
        {"2025-11-01", "2026-03-31", "07-14", false}, {"2025-06-01", std::nullopt, "01-01", true},
        {"", "2026-03-31", "07-14", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ICircuitList::isOpen(c.b, c.e, c.today), c.open) << c.b.value_or("-") << " " << c.today;
    }
    const std::map<std::string, std::string> audience = {{"1", "Family"}, {"2", "Couple"}, {"4", "Business"}};
    EXPECT_EQ(ICircuitInfo::codeLabels("1,2,", audience), "Family, Couple");
    EXPECT_EQ(ICircuitInfo::codeLabels("04,3,x", audience), "Business");
    EXPECT_EQ(ICircuitInfo::codeLabels(std::nullopt, audience), "");
}

struct Generated {
    std::string uId, name, city;
    double lat = 0, lon = 0;
};

class CircuitCatalogueTest : public HomeTest {
protected:
    // The first circuit of the generated catalogue.
    Generated firstCircuit() {
        Generated g;
        sqlite3* db = nullptr;
        sqlite3_open_v2((sys().folders().documents / "iCircuit.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT downloadFull, name, city, lat, lon FROM circuit ORDER BY id LIMIT 1", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            g.uId = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            g.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            g.city = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            g.lat = sqlite3_column_double(st, 3);
            g.lon = sqlite3_column_double(st, 4);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return g;
    }
    Generated bootAtFirstCircuit(Boot b = {}) {
        boot(b);
        Generated g = firstCircuit();
        sys().location().setPosition(g.lat + 0.01, g.lon);
        driver->idle();
        valdoria::goToScreen(scenes(), ICircuitList::kSceneName, {"slideLeft", 500, nullptr});
        settle();
        return g;
    }
    ICircuitInfo* info() { return dynamic_cast<ICircuitInfo*>(scenes().getScene(ICircuitInfo::kSceneName)); }
    void openFirst() {
        auto* list = scenes().getScene(ICircuitList::kSceneName);
        auto* screen = dynamic_cast<ICircuitList*>(list);
        ASSERT_NE(screen, nullptr);
        auto* table = find(*screen->sceneGroup, "iCircuitList.list");
        ASSERT_NE(table, nullptr);
        auto b = table->contentBounds();
        driver->tapAt((b.xMin + b.xMax) / 2, b.yMin + 60);
        settle();
        ASSERT_EQ(current(), ICircuitInfo::kSceneName);
    }
    void markInstalled(const std::string& uId, const std::string& version, const std::string& language) {
        auto& props = guide().downloadLib->props;
        props.set(std::string(valdoria::DownloadLib::kVersionPrefix) + uId, version);
        props.set(std::string(valdoria::DownloadLib::kLanguagePrefix) + uId, language);
    }
    std::string itemVersion() { return info()->item.value("versionDate", ""); }
    int analyticsCircuit(const std::string& action) {
        int n = 0;
        for (auto& e : analytics("Circuit")) n += e["params"].value("action", "") == action;
        return n;
    }
};

TEST_F(CircuitCatalogueTest, TheScopesCircuitsOpenTheirInformationAndThePackageGoesThroughItsStates) {
    Generated g = bootAtFirstCircuit(Boot().in("en"));
    ASSERT_EQ(current(), ICircuitList::kSceneName);
    auto* list = dynamic_cast<ICircuitList*>(scenes().getScene(ICircuitList::kSceneName));
    ASSERT_TRUE(list->itemTable && !list->itemTable->empty());
    EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(g.name)));
    EXPECT_TRUE(driver->shows("1 km")) << "the distance badge";
    EXPECT_GE(analyticsCircuit("view"), 1);

    openFirst();
    // Never downloaded: the bar offers the download and the remove step ran (deleting nothing).
    EXPECT_EQ(info()->barState, ICircuitInfo::BarState::NotInstalled);
    EXPECT_TRUE(driver->shows("DOWNLOAD"));
    EXPECT_EQ(analyticsCircuit("remove"), 1);
    // The circuit's contacts in the title bar, without directions.
    for (auto [button, present] : {std::pair{"contact.phone", true}, {"contact.web", true}, {"contact.directions", false}}) {
        EXPECT_EQ(find(*info()->sceneGroup, button) != nullptr, present) << button;
    }

    // Installed in this version and language: remove and start.
    test_support::SampleCircuit::write(sys().folders().documents, g.uId);
    markInstalled(g.uId, itemVersion(), "en");
    info()->displayBottomBar();
    EXPECT_EQ(info()->barState, ICircuitInfo::BarState::Installed);
    ASSERT_TRUE(driver->tapText("START"));
    settle();
    EXPECT_EQ(current(), valdoria::ICircuit::kSceneName);
    EXPECT_EQ(dynamic_cast<valdoria::ICircuit*>(scenes().getScene(valdoria::ICircuit::kSceneName))->itemTable.size(), 3u);
    back();
    EXPECT_EQ(current(), ICircuitInfo::kSceneName);

    // A confirmed removal deletes the package's folders and offers the download again.
    ASSERT_TRUE(driver->tapText("ERASE"));
    ASSERT_TRUE(alert());
    ASSERT_TRUE(driver->pressAlert(2));
    settle();
    EXPECT_FALSE(fs::exists(sys().folders().documents / g.uId / "en" / "poi.db"));
    EXPECT_FALSE(fs::exists(sys().folders().documents / g.uId / "en"));
    EXPECT_EQ(info()->barState, ICircuitInfo::BarState::NotInstalled);
    EXPECT_EQ(analyticsCircuit("remove"), 3) << "the removal and the bar drawn again";

    // Leaving logs how long the page was looked at.
    back();
    EXPECT_EQ(current(), ICircuitList::kSceneName);
    EXPECT_EQ(analyticsCircuit("detail"), 1);
}

TEST_F(CircuitCatalogueTest, AnotherLanguageOrVersionIsNotInstalledAndItsFilesGo) {
    Generated g = bootAtFirstCircuit(Boot().in("fr"));
    openFirst();
    for (auto [version, language] : {std::pair<std::string, std::string>{itemVersion(), "en"}, {"2001-01-01", "fr"}}) {
        test_support::SampleCircuit::write(sys().folders().documents, g.uId);
        markInstalled(g.uId, version, language);
        info()->displayBottomBar();
        EXPECT_EQ(info()->barState, ICircuitInfo::BarState::NotInstalled) << version << " " << language;
        EXPECT_FALSE(fs::exists(sys().folders().documents / g.uId / "fr"));
    }
}

TEST_F(CircuitCatalogueTest, AFolderNameThatIsNotOnePlainNameNeverReachesARemoval) {
    boot(Boot().in("en"));
    const fs::path docs = sys().folders().documents;
    fs::create_directories(docs / "fr");
    std::ofstream(docs / "fr" / "keep.txt") << "keep";
    std::ofstream(docs / "keep.txt") << "keep";
    for (const char* folder : {"", "..", "a/b", "/tmp"}) {
        valdoria::goToScreen(scenes(), ICircuitInfo::kSceneName,
                             {"slideLeft", 500, {{"item", {{"uId", folder}, {"downloadFull", folder}, {"versionDate", "x"}}}}});
        settle();
        ASSERT_NE(info(), nullptr);
        EXPECT_EQ(info()->barState, ICircuitInfo::BarState::NotInstalled) << folder;
    }
    EXPECT_TRUE(fs::exists(docs / "fr" / "keep.txt"));
    EXPECT_TRUE(fs::exists(docs / "keep.txt"));
}

TEST_F(CircuitCatalogueTest, ACircuitIsDownloadedFromTheContentServerStartedAndHeard) {
    Generated g = bootAtFirstCircuit(Boot().in("en"));
    const std::string package = site->packagePath("en", "iCircuits/" + g.uId);
    ASSERT_TRUE(runFlow("circuit-download-en.flow"));
    const auto [entry, version, language] = guide().downloadLib->getICircuit(g.uId);
    EXPECT_EQ(version, "2026-06-15");
    EXPECT_EQ(language, "en");
    const auto requests = update_test::content().server->requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), package), 1);
    EXPECT_TRUE(fs::exists(sys().folders().documents / g.uId / "en" / "stop1.wav"));
    EXPECT_EQ(analyticsCircuit("download"), 1);

    // The stops by rank, the one the user stood at selected, and as numbered pins.
    auto* player = dynamic_cast<valdoria::ICircuit*>(scenes().getScene(valdoria::ICircuit::kSceneName));
    ASSERT_NE(player, nullptr);
    // As many stops as the catalogue announces.
    ASSERT_EQ(player->itemTable.size(), 7u);
    for (size_t i = 0; i < player->itemTable.size(); ++i) EXPECT_EQ(player->itemTable[i].rang, std::to_string(i + 1));
    EXPECT_EQ(player->closestItemIndex, 2);
    auto named = [&](const std::string& name) { return find(*player->sceneGroup, name); };
    ASSERT_NE(named("iCircuit.mapToggle"), nullptr);
    driver->tap(*named("iCircuit.mapToggle"));
    driver->idle();
    platform::Group* pins = player->screenMap().staticPinGroup();
    ASSERT_NE(pins, nullptr);
    std::vector<std::string> icons;
    for (const auto& pin : pins->children()) {
        if (auto* b = dynamic_cast<const valdoria::UiButton*>(pin.get())) icons.push_back(*b->params().iconNormal);
    }
    std::vector<std::string> numbered;
    for (int n = 1; n <= 7; ++n) numbered.push_back("icons/maps/pin" + std::to_string(n) + ".png");
    EXPECT_EQ(icons, numbered);
    driver->tap(*named("iCircuit.mapToggle"));
    driver->idle();

    // The commentary of the second stop on the clock-driven channel: played, paused by a
    // tap on the slider, played from where the handle is dropped (to its end while the
    // user goes back to the list, which leaves it on the channel), and gone when the
    // player is left.
    ASSERT_TRUE(driver->tapText("STOP 2 · BRUMEVAL"));
    settle();
    ASSERT_NE(named("iCircuit.play"), nullptr);
    driver->tap(*named("iCircuit.play"));
    driver->advance(0);
    auto* slider = named("iCircuit.audioSlider");
    ASSERT_NE(slider, nullptr);
    const auto bar = slider->contentBounds();
    auto at = [&](double share) { return std::to_string(bar.xMin + (bar.xMax - bar.xMin) * share); };
    const std::string y = std::to_string((bar.yMin + bar.yMax) / 2);
    std::stringstream flow;
    flow << "audio playing \"stop2.wav\"\n"
         << "wait 500\naudioAt 0.5\n"
         << "tapAt " << at(0.33) << " " << y << "\naudio paused \"stop2.wav\"\n"
         << "drag " << at(0.33) << " " << y << " " << at(0.8) << " " << y << " 200\n"
         << "audio playing \"stop2.wav\"\naudioAt 1.2\n"
         << "back\nidle\nscene \"screens.iCircuit\"\naudio ended \"stop2.wav\"\n"
         << "back\nidle\nscene \"screens.iCircuitInfo\"\naudio empty\n";
    std::string error;
    auto steps = platform::parseFlow(flow.str(), error);
    ASSERT_TRUE(steps) << error;
    std::ostringstream out;
    platform::FlowRunner runner(driver->host(), platform::FlowOptions{snapshots().string()}, out);
    EXPECT_TRUE(runner.run(*steps)) << out.str();
}

TEST_F(CircuitCatalogueTest, UntilThePackageIsUnpackedThePollKeepsTheBarAndRemovesNothing) {
    Generated g = bootAtFirstCircuit(Boot().in("en"));
    openFirst();
    ICircuitInfo& page = *info();
    const int removals = analyticsCircuit("remove");
    page.downloadCircuit(page.item.value("downloadFull", "") + ".zip");
    ASSERT_EQ(page.barState, ICircuitInfo::BarState::Downloading);

    // Before the first percentage the poll leaves the bar as drawn.
    ASSERT_NE(page.statusText, nullptr);
    platform::WeakRef<platform::Text> status(page.statusText);
    for (int tick = 0; tick < 3; ++tick) page.onCloudNotification();
    ASSERT_TRUE(status) << "not drawn again";
    EXPECT_EQ(status->text(), "Downloading");

    // The transfer's end is delivered and the unpack starts on a worker (into its staging
    // folder); the event thread turns no further, so the unpack's end is not delivered yet.
    auto entry = [&] { return std::get<0>(guide().downloadLib->getICircuit(g.uId)); };
    const fs::path staging = sys().folders().documents / valdoria::DownloadLib::kStagingFolder;
    auto& loop = sys().loop();
    for (int turn = 0; turn < 3000 && !fs::exists(staging); ++turn) {
        loop.waitForPost(10);
        loop.runDue();
    }
    ASSERT_TRUE(fs::exists(staging)) << "the unpack has begun";
    ASSERT_NE(entry(), nullptr);
    ASSERT_FALSE(entry()->downloadId) << "the transfer is over";
    EXPECT_TRUE(guide().downloadLib->running(g.uId)) << "the unpack counts as running";
    page.onCloudNotification();
    EXPECT_EQ(page.barState, ICircuitInfo::BarState::Downloading);
    EXPECT_EQ(page.statusText->text(), "Downloading : 100%");
    // Had the transfer reported no progress, only the unpack would tell that the package is
    // on its way: the poll and a redraw meanwhile (a turn of the device) still read it so,
    // not as "not installed", whose path removes the circuit's files and cancels the unpack.
    guide().downloadLib->circuitTable[g.uId].percentage.reset();
    EXPECT_TRUE(guide().downloadLib->running(g.uId));
    page.onCloudNotification();
    EXPECT_EQ(page.barState, ICircuitInfo::BarState::Downloading);
    page.displayBottomBar();
    EXPECT_EQ(page.barState, ICircuitInfo::BarState::Downloading);
    EXPECT_EQ(analyticsCircuit("remove"), removals) << "nothing removed, nothing cancelled";

    for (int tick = 0; tick < 100 && page.barState != ICircuitInfo::BarState::Installed; ++tick) {
        driver->advance(ICircuitInfo::kPollMs);
        driver->idle();
    }
    EXPECT_EQ(page.barState, ICircuitInfo::BarState::Installed);
    EXPECT_TRUE(fs::exists(sys().folders().documents / g.uId / "en" / "poi.db"));
}

TEST_F(CircuitCatalogueTest, TheCatalogueAndTheInformationAsReviewed) {
    struct Case {
        std::string language, device;
        bool landscape;
        std::string scheme;
    } cases[] = {{"fr", "phone", false, "dark"}, {"en", "tablet", true, "white"}};
    for (const Case& c : cases) {
        const std::string run = c.language + "-" + c.device + (c.landscape ? "-landscape-" : "-portrait-") + c.scheme;
        SCOPED_TRACE(run);
        bootAtFirstCircuit(Boot().in(c.language).on(c.device, c.landscape).withScheme(c.scheme));
        screens_test::expectLikeReference(driver->snapshot(), kReferences / (run + "-catalogue.png"));
        openFirst();
        screens_test::expectLikeReference(driver->snapshot(), kReferences / (run + "-info.png"));
    }
}

}  // namespace
}  // namespace home_test

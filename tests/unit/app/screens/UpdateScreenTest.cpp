// The update screen through flows on the booted guide over installed content: its
// date, the update on demand with nothing new and with a stale package, and the
// offline-mode choice; the date's rule on its own.
#include "app/screens/update.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

TEST_F(HomeTest, TheUpdateScreenWithNothingToUpdateSaysSoAndStays) {
    const Boot b = Boot().in("fr").on("phone").withScheme("dark");
    boot(b);
    ASSERT_TRUE(runFlow("update-nothing-new.flow"));
    expectLikeReference("update.png", "update", runName(b));
    EXPECT_EQ(scenes().getScene("screens.update"), nullptr) << "removed once closed";
    EXPECT_TRUE(guide().helperLib->backButtonStack->empty()) << "its close step went with it";
}

TEST_F(HomeTest, TheUpdateScreenDownloadsAStalePackageAndShowsItsNewDate) {
    const json earlier = site->versions;
    site->versions["events"] = update_test::kNewStamp;
    site->write();
    const Boot b = Boot().in("en").on("tablet", true).withScheme("white").afterVersions(earlier);
    boot(b);
    ASSERT_TRUE(runFlow("update-one-stale.flow"));
    expectLikeReference("update.png", "update", runName(b));
    EXPECT_EQ(guide().appProps->get("dbFile-events"), update_test::kNewStamp);
    EXPECT_EQ(guide().appProps->get("dbFile-data"), update_test::kStamp) << "only the stale package came";
}

TEST_F(HomeTest, TheOfflineChoiceIsStoredLoggedAndShownAgain) {
    const Boot b = Boot().in("en").on("phone").withScheme("white");
    boot(b);
    ASSERT_TRUE(runFlow("update-offline.flow"));
    expectLikeReference("update-offline.png", "update", runName(b) + "-offline");
    EXPECT_EQ(guide().appProps->get("offlineMode"), "no");
    std::vector<json> logged;
    for (const json& event : analytics("Params")) {
        if (event["params"]["name"] == "offline") logged.push_back(event["params"]["value"]);
    }
    EXPECT_EQ(logged, (std::vector<json>{"yes", "no"})) << "a touch on the chosen row changes nothing";
}

TEST(UpdateDate, IsTheNewestInstalledStampAndNothingWithoutOne) {
    struct Case {
        json stored;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {json::object(), ""},
        {{{"dbFile-data", "2026-06-15"}}, "2026-06-15"},
        {{{"dbFile-data", "2026-06-15"}, {"dbFile-events", "2026-06-16"}, {"dbFile-ads", "2026-01-02"}}, "2026-06-16"},
        // Stamps earlier than any floor are shown as they are; keys of no package and odd values are left out.
        {{{"dbFile-regionsInfo", "2011-05-01"}}, "2011-05-01"},
        {{{"dbFile-data", 20260620}, {"dbFile-other", "2030-01-01"}, {"dbVersions", "2031-01-01"}, {"dbFile-ads", "2026-02-01"}},
         "2026-02-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        const fs::path root = fs::temp_directory_path() / "valdoria-update-date";
        const platform::Folders folders = platform::Folders::underRoot(root, root / "resources");
        valdoria::PropertyMgr props(folders, "probe.params");
        for (auto& [key, value] : c.stored.items()) props.set(key, value);
        EXPECT_EQ(valdoria::Update::lastUpdateDate(props), c.expected);
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace home_test

// The new-features pages over features tables written for each test: the pages and
// bullets a table gives, its picture names, the way on without features.
#include "app/screens/showFeatures.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteStatement.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

constexpr const char* kFeatures = "screens.showFeatures";

// One row of the features table. The member order matches the columns imgName, iconName, fr, en,
// so tests can write a row as a plain brace list.
struct Feature {
    std::string imgName, iconName, fr, en;
};

// The usual path is boot(), then writeFeatures() to swap the table, then reInitialise() so that
// the guide reads it again. Asking features() or inFeatures() before the scene exists gives null.
class ShowFeaturesTest : public HomeTest {
protected:
    fs::path featuresFile() { return sys().folders().documents / "newFeatures" / "features.db"; }
    // Replaces the installed features table with these rows.
    void writeFeatures(const std::vector<Feature>& rows) {
        // The old file has to go first: CREATE TABLE would fail on a database that already holds a
        // features table. Removing a file that is not there is no error.
        fs::remove(featuresFile());
        auto db = platform::Database::openReadWrite(featuresFile(), true);
        // A fatal assertion inside a helper ends the helper, not the test that called it, so a
        // test goes on after a failed write with whatever file is left.
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("CREATE TABLE features (imgName TEXT, iconName TEXT, fr TEXT, en TEXT)"));
        for (const Feature& f : rows) {
            auto insert = db->prepare("INSERT INTO features VALUES (?1, ?2, ?3, ?4)");
            ASSERT_TRUE(insert);
            insert->bind(1, f.imgName);
            insert->bind(2, f.iconName);
            insert->bind(3, f.fr);
            insert->bind(4, f.en);
            ASSERT_TRUE(insert->run()) << insert->error();
        }
    }
    // What a finished download does.
    void reInitialise() {
        // The scene is left to choose what follows: the features pages when there are rows, the
        // home screen otherwise. Waiting for idle lets that change of scene end before a test
        // looks at current().
        scenes().gotoScene("screens.reInit");
        driver->idle();
    }
    // Looked up at each call because the scene is removed at its hide. The cast of a missing scene
    // gives null, which the tests use to prove the removal.
    valdoria::ShowFeatures* features() { return dynamic_cast<valdoria::ShowFeatures*>(scenes().getScene(kFeatures)); }
    const platform::DisplayObject* inFeatures(const std::string& name) {
        return features() && features()->sceneGroup ? find(*features()->sceneGroup, name) : nullptr;
    }
};

TEST_F(ShowFeaturesTest, OneFeatureGivesOnePageWithOneBulletAndTheSignUpButton) {
    boot(Boot().in("en"));
    writeFeatures({{"feature1", "featureIcon1", "Une page", "One page"}});
    reInitialise();
    // Fatal on purpose: the lines below go through features() without a null test.
    ASSERT_EQ(current(), kFeatures);
    EXPECT_TRUE(driver->shows("One page"));
    EXPECT_TRUE(driver->shows(text("account.signUp")));
    ASSERT_NE(features()->bullets(), nullptr);
    EXPECT_EQ(features()->bullets()->bullets().size(), 1u);
    EXPECT_EQ(features()->board->pages, 1);
    EXPECT_NE(inFeatures("showFeatures.picture"), nullptr);
    EXPECT_NE(inFeatures("showFeatures.icon"), nullptr);

    // A drag of 200 to the left, the same one that turns to page 2 when the table has three pages.
    driver->drag(260, 300, 60, 300, 150);
    driver->idle();
    EXPECT_EQ(features()->board->page, 1) << "a swipe on the only page stays there";
    ASSERT_TRUE(driver->tapText(text("account.signUp")));
    driver->idle();
    EXPECT_EQ(current(), "screens.myAccount");
    EXPECT_EQ(scenes().getScene(kFeatures), nullptr) << "removed at its hide";
}

TEST_F(ShowFeaturesTest, PictureNamesThatAreNotPlainFileNamesCountAsMissing) {
    boot(Boot().in("en"));
    struct Case {
        std::string imgName, iconName;
        bool shown;
    };
    // The second row leads out of a newFeatures folder and back into it, so it is refused for its
    // form and not for where it ends. The others try a subfolder, a leading slash and the bare dot
    // names.
    const std::vector<Case> cases = {
        {"feature1", "featureIcon1", true},
        {"../newFeatures/feature1", "../newFeatures/featureIcon1", false},
        {"sub/feature1", "/featureIcon1", false},
        {"..", ".", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imgName);
        writeFeatures({{c.imgName, c.iconName, "Texte", "Text"}});
        reInitialise();
        ASSERT_EQ(current(), kFeatures);
        // Shown and expected are compared as booleans, so the first case proves that the pictures
        // can be found at all and the other three mean something.
        EXPECT_EQ(inFeatures("showFeatures.picture") != nullptr, c.shown);
        EXPECT_EQ(inFeatures("showFeatures.icon") != nullptr, c.shown);
        EXPECT_TRUE(driver->shows("Text")) << "the page itself is shown";
        // Skipping brings the guide home, so that the next case starts from the same screen with a
        // fresh features scene.
        ASSERT_TRUE(driver->tapText(text("app.skip")));
        driver->idle();
        ASSERT_EQ(current(), kHome);
    }
}

TEST_F(ShowFeaturesTest, TheBulletOfThePageShownIsLitWhenTheCarouselSettles) {
    boot(Boot().in("fr"));
    // No writeFeatures() here: the pages come from the table installed at boot, which has three
    // rows, as the three alphas below show.
    reInitialise();
    ASSERT_EQ(current(), kFeatures);
    // Reads the bullets anew at each call, in page order, so the same lambda serves before and
    // after the swipe.
    auto alphas = [&] {
        std::vector<double> a;
        for (const platform::Image* bullet : features()->bullets()->bullets()) a.push_back(bullet->alpha);
        return a;
    };
    EXPECT_EQ(alphas(), (std::vector<double>{1, 0.5, 0.5}));
    driver->drag(260, 300, 60, 300, 150);
    driver->idle();
    EXPECT_EQ(features()->board->page, 2);
    EXPECT_EQ(alphas(), (std::vector<double>{0.5, 1, 0.5}));
}

TEST_F(ShowFeaturesTest, WithoutFeaturesTheHomeScreenFollowsAtOnce) {
    for (bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "an empty table" : "no file");
        boot(Boot().in("en"));
        if (fileThere) {
            // No rows still creates the file and its table, which sets this case apart from the
            // missing file.
            writeFeatures({});
        } else {
            fs::remove(featuresFile());
        }
        reInitialise();
        EXPECT_EQ(current(), kHome);
        EXPECT_EQ(scenes().getScene(kFeatures), nullptr);
    }
}

}  // namespace
}  // namespace home_test

// The item opened by its id (a push, an ad) and the member card over generated
// content: the kinds of item a push may name, the page drawn again at every return,
// a push that names another item while an item page is shown, and the member card
// with its logo band, name and paragraphs; snapshots of both screens in each
// language, on a phone upright and a tablet turned, against reviewed references.
#include "tests/unit/app/screens/BrowserFixture.h"

#include "app/Main.h"
#include "app/libs/strLib.h"
#include "app/screens/displayMember.h"
#include "app/screens/displayPOI.h"
#include "platform/storage/SqliteDatabase.h"

namespace browser_test {
namespace {

using valdoria::DisplayMember;
using valdoria::DisplayPOI;

// The helpers look a screen up by its scene name and cast it, giving nullptr when the scene is
// absent or of another type. place() and event() read through guide().query, so boot() has to run
// before them.
class ItemScreensTest : public BrowserTest {
protected:
    DisplayPOI* itemScreen() { return dynamic_cast<DisplayPOI*>(scenes().getScene(DisplayPOI::kSceneName)); }
    DisplayMember* memberScreen() {
        return dynamic_cast<DisplayMember*>(scenes().getScene(DisplayMember::kSceneName));
    }
    // Gives nullptr for a missing screen, a screen without a scene group and an absent name alike,
    // so a test can check that something is not drawn without guarding first.
    const platform::DisplayObject* inScreen(valdoria::Screen* s, const std::string& name) {
        return s && s->sceneGroup ? find(*s->sceneGroup, name) : nullptr;
    }
    // The id and kind stay raw JSON, so a test can hand over digits as text, a fraction, null or
    // an array just as a push payload might carry them.
    void openItem(const json& id, const json& type) {
        valdoria::goToScreen(scenes(), DisplayPOI::kSceneName,
                             platform::SceneOptions{"slideLeft", 500, {{"poiId", id}, {"poiType", type}}});
        settle();
    }
    // Walks four themes of region 1 and returns the first whole row the condition accepts, or the
    // first one whose details load when no condition is given. If none fits, the failure is
    // recorded but the test runs on with an empty row.
    valdoria::PoiRow place(const std::function<bool(const valdoria::PoiRow&)>& wanted = {}) {
        valdoria::ThematicQuery q;
        q.queryWhere = "region";
        q.regId = 1;
        for (const char* theme : {"h", "v", "a", "r"}) {
            q.eType = theme;
            // The lists' rows hold only the list's columns: the test looks at whole rows.
            for (auto& row : guide().query->queryThematic(q).rows) {
                auto whole = guide().query->itemDetails(row);
                if (whole && (!wanted || wanted(*whole))) return *whole;
            }
        }
        ADD_FAILURE() << "no such place";
        return {};
    }
    // Takes the front row of this month's events around the test position. Unlike place(), it
    // hands back the list's own row without loading the details, which is enough for the id and
    // the name.
    valdoria::PoiRow event() {
        valdoria::ThematicQuery q;
        q.eType = "events";
        q.latCenter = kLat;
        q.lonCenter = kLon;
        q.when = "thisMonth";
        auto rows = guide().query->queryEvents(q).rows;
        if (rows.empty()) {
            ADD_FAILURE() << "no event this month";
            return {};
        }
        return rows.front();
    }
    // Follows a push through its stages: the alert comes up after kPushDelayMs, its second button
    // is pressed, and the clock then runs 20 ms past the effect so the target screen has opened. A
    // failed ASSERT here leaves this helper but not the calling test, so callers check current()
    // afterwards.
    void push(const json& target) {
        json data = target;
        data["boxTitle"] = "News";
        data["boxMsg"] = "Have a look";
        sys().push().deliver(data);
        driver->advance(valdoria::Main::kPushDelayMs);
        ASSERT_TRUE(driver->pressAlert(2));
        driver->advance(valdoria::Main::kPushEffectMs + 20);
        driver->idle();
    }
    bool consoleHas(const std::string& part) {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Scrolls the page to the member logo and taps it.
    void tapMemberLogo() {
        const platform::DisplayObject* logo = inScreen(itemScreen(), "item.member");
        ASSERT_NE(logo, nullptr);
        platform::ScrollView* view = guide().renderItems->lastScrollView();
        ASSERT_NE(view, nullptr);
        // The content position is the negative of the scroll distance. A logo at y 600 gives -580,
        // which leaves it 20 below the top of the view, where the tap can reach it.
        view->setContentPosition({0, -logo->y + 20});
        driver->idle();
        driver->tap(*logo);
        settle();
    }
    // The page draws names in capitals, so the expected text is converted the same way; a row
    // without a name gives an empty string.
    std::string upper(const valdoria::PoiRow& row) { return valdoria::StrLib::utf8Upper(row.name.value_or("")); }
};

TEST_F(ItemScreensTest, APlaceOrAnEventByItsIdAndItsKindAsANumberOrDigits) {
    boot(Boot().in("en"));
    const valdoria::PoiRow p = place(), e = event();
    struct Case {
        json id, type;
        bool found, isEvent;
    };
    // The kind is accepted as 0 or 1, as the same digit in text, and as 1.0. The last two rows
    // open the screen with nothing to show: a place's id asked for as an event, and an id that
    // matches no row.
    const std::vector<Case> cases = {
        {p.id, 0, true, false},
        {p.id, "0", true, false},
        {e.id, 1, true, true},
        {e.id, "1", true, true},
        {e.id, 1.0, true, true},
        {p.id, 1, false, false},  // no event of that id
        {"no-such-id", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.dump() + " " + c.type.dump());
        openItem(c.id, c.type);
        ASSERT_EQ(current(), DisplayPOI::kSceneName);
        DisplayPOI& s = *itemScreen();
        EXPECT_EQ(s.item.has_value(), c.found);
        EXPECT_EQ(inScreen(&s, "item.page") != nullptr, c.found);
        if (c.found) {
            EXPECT_EQ(s.item->isEvent, c.isEvent);
            EXPECT_EQ(inScreen(&s, "item.dates") != nullptr, c.isEvent) << "an event shows its dates";
            EXPECT_TRUE(driver->shows(upper(*s.item)));
        }
        back();
        settle();
        EXPECT_EQ(current(), home_test::kHome) << "the back step works with or without a page";
    }
}

TEST_F(ItemScreensTest, AnItemOfAnotherKindIsIgnoredWithAConsoleLine) {
    boot(Boot().in("en"));
    const valdoria::PoiRow p = place();
    // These lie just outside what is accepted: whole numbers next to 0 and 1, text that is not
    // digits or has a letter after the digit, a fraction between the two kinds, and values that
    // are neither number nor text.
    for (const json& type : {json(2), json(-1), json("x"), json("1a"), json(0.5), json(nullptr), json::array()}) {
        SCOPED_TRACE(type.dump());
        // Emptied in each round, otherwise the line logged for the previous kind would satisfy the
        // check below.
        console.clear();
        openItem(p.id, type);
        ASSERT_EQ(current(), DisplayPOI::kSceneName);
        EXPECT_FALSE(itemScreen()->item);
        EXPECT_EQ(inScreen(itemScreen(), "item.page"), nullptr);
        EXPECT_TRUE(consoleHas("not a place (0) or an event (1)"));
        back();
        settle();
    }
}

TEST_F(ItemScreensTest, APushWhileAnItemIsShownShowsTheNewItemAndEachReturnDrawsThePageAgain) {
    boot(Boot().in("en"));
    // The second place must differ from the first by id, or the checks that the page changed would
    // prove nothing.
    const valdoria::PoiRow first = place(), second = place([&](const auto& r) { return r.id != first.id; });
    push({{"goPoi", first.id}});
    ASSERT_EQ(current(), DisplayPOI::kSceneName);
    EXPECT_TRUE(driver->shows(upper(first)));
    push({{"goPoi", second.id}});
    ASSERT_EQ(current(), DisplayPOI::kSceneName);
    EXPECT_EQ(itemScreen()->item->id, second.id);
    EXPECT_TRUE(driver->shows(upper(second)));
    EXPECT_FALSE(driver->shows(upper(first)));

    // Forward to the weather and back: the page is drawn again and the visit logged again.
    const size_t visits = analytics("VisitItem").size();
    const platform::DisplayObject* weather = inScreen(itemScreen(), "item.weather");
    ASSERT_NE(weather, nullptr);
    driver->tap(*weather);
    settle();
    ASSERT_NE(current(), DisplayPOI::kSceneName);
    back();
    settle();
    ASSERT_EQ(current(), DisplayPOI::kSceneName);
    // Measured against the count taken before leaving, so what the two pushes logged does not
    // matter; coming back must add exactly one.
    EXPECT_EQ(analytics("VisitItem").size(), visits + 1);
    EXPECT_NE(inScreen(itemScreen(), "item.page"), nullptr);
    // A single back step must reach home although two items were opened: the second push replaced
    // the first item instead of stacking a page over it.
    back();
    settle();
    EXPECT_EQ(current(), home_test::kHome);
    EXPECT_EQ(itemScreen(), nullptr) << "left by its back step, the screen is removed";
}

TEST_F(ItemScreensTest, TheMemberCardShowsItsLogoBandNameAndParagraphs) {
    boot(Boot().in("en"));
    const valdoria::PoiRow withMember = place([](const auto& r) { return r.member.has_value(); });
    auto member = guide().query->getMembers(*withMember.member);
    ASSERT_TRUE(member);
    // Writes straight into the content database through its own connection. The column name is
    // joined into the SQL because a placeholder can stand for a value but not for a column; it is
    // always one of the two literals passed below. A JSON null is bound as an empty optional,
    // which stands for a member without that text.
    auto setMember = [&](const char* column, const json& value) {
        auto db = platform::Database::openReadWrite(sys().folders().documents / "data.db", false);
        ASSERT_TRUE(db);
        auto st = db->prepare(std::string("UPDATE members SET ") + column + " = ? WHERE eCat = ?");
        ASSERT_TRUE(st);
        st->bind(1, value.is_null() ? std::optional<std::string>() : std::optional<std::string>(value.get<std::string>()));
        st->bind(2, *withMember.member);
        st->step();
    };
    const std::string info = "First paragraph of the association.\n\nSecond paragraph.";
    const std::string logo = member->logo.value_or("");
    struct Case {
        std::string logo;
        json info;
        bool logoShown;
        std::vector<std::string> paragraphs;
    };
    // The logo appears for the plain file name from the content. A name that climbs out of its
    // folder, one that goes into a subfolder and one with no file must leave it out, while the
    // band, the name and the paragraphs still show.
    const std::vector<Case> cases = {
        {logo, info, true, {"First paragraph of the association.", "Second paragraph."}},
        {"../appSettings.params", info, false, {"Second paragraph."}},
        {"sub/" + logo, info, false, {"Second paragraph."}},
        {"missing.png", info, false, {"Second paragraph."}},
        {logo, nullptr, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logo + " " + c.info.dump());
        // Both columns are rewritten before the item is opened, so the page and the card are built
        // from this case's values and nothing lingers from the case before.
        setMember("logo", c.logo);
        setMember("info", c.info);
        openItem(withMember.id, 0);
        tapMemberLogo();
        ASSERT_EQ(current(), DisplayMember::kSceneName);
        DisplayMember& card = *memberScreen();
        EXPECT_NE(inScreen(&card, "member.band"), nullptr);
        EXPECT_EQ(inScreen(&card, "member.logo") != nullptr, c.logoShown);
        // The name can come from the row read at the start, since the updates touch the logo and
        // the info but not the name.
        EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(member->name.value_or(""))));
        for (const auto& line : c.paragraphs) EXPECT_TRUE(driver->shows(line)) << line;
        // With no paragraphs listed the loop above checks nothing, so the absence is tested with a
        // text that the earlier cases did show.
        if (c.paragraphs.empty()) {
            EXPECT_FALSE(driver->shows("Second paragraph.")) << "a member without info shows the band and the name";
        }
        back();
        settle();
        EXPECT_EQ(current(), DisplayPOI::kSceneName) << "back to the page that opened the card";
        // The second step leaves the item page as well, so the next case opens from the home
        // screen again.
        back();
        settle();
    }
}

TEST_F(ItemScreensTest, TheItemAndMemberScreensOnPhoneAndTablet) {
    const std::vector<Boot> boots = {Boot().in("en").withScheme("dark"),
                                     Boot().in("fr").on("tablet", true).withScheme("white")};
    for (const Boot& b : boots) {
        const std::string run = runName(b);
        SCOPED_TRACE(run);
        boot(b);
        // Asks for a place with both a member and a picture, so the item snapshot has its image
        // and the page has a logo to tap.
        const valdoria::PoiRow withMember = place([](const auto& r) { return r.member.has_value() && r.img; });
        push({{"goPoi", withMember.id}});
        ASSERT_EQ(current(), DisplayPOI::kSceneName);
        // Taken before tapMemberLogo(), which scrolls the page and would change the picture.
        takeSnapshot("item.png");
        expectLikeReference("item.png", "displayPOI", run);
        tapMemberLogo();
        ASSERT_EQ(current(), DisplayMember::kSceneName);
        takeSnapshot("member.png");
        expectLikeReference("member.png", "displayMember", run);
    }
}

}  // namespace
}  // namespace browser_test

// The circuit player over a small package the test writes: stops by rank, the stop
// nearest to the user selected on entry, the compass arrow and its distance as the
// user walks and turns, the commentary on the clock-driven channel (play, pause,
// seek by the slider, stopped on leaving), the stop page with its contact bar, the
// map of the stops (numbered pins that select their stop; the native view following
// the pages, turns and covering screens), and reviewed snapshots.
#include "app/screens/circuitGuidance.h"
#include "app/screens/iCircuit.h"
#include "app/libs/UiButton.h"
#include "app/maps/map.h"
#include "platform/native/MapView.h"
#include "platform/widget/Slider.h"
#include "platform/widget/TableView.h"
#include "tests/support/CircuitPackage.h"
#include "tests/unit/app/screens/HomeFixture.h"
#include "tests/unit/app/screens/References.h"

namespace home_test {
namespace {

using test_support::SampleCircuit;
using valdoria::ICircuit;
namespace guidance = valdoria::circuitGuidance;

const fs::path kReferences = fs::path(VALDORIA_SOURCE_DIR) / "tests/e2e/reference/circuit";

TEST(CircuitGuidance, BearingsArrowRotationsAndRanks) {
    struct Bearing {
        double srcLat, srcLon, dstLat, dstLon, degrees;
    } bearings[] = {
        {45, -73, 46, -73, 0}, {45, -73, 45, -72, 90}, {0, 179, 0, -179, 90}, {46, -73, 45, -73, 180},
        {45, -73, 45, -73, 0},
    };
    for (auto b : bearings) {
        EXPECT_NEAR(guidance::angleBetweenSrcVsDst(b.dstLat, b.dstLon, b.srcLat, b.srcLon), b.degrees, 1e-9)
            << b.srcLat << "," << b.srcLon << " -> " << b.dstLat << "," << b.dstLon;
    }
    using O = valdoria::InterfaceOrientation;
    struct Arrow {
        double angle, heading;
        O orientation;
        double rotation;
    } arrows[] = {
        {10, 350, O::Portrait, -70}, {10, 350, O::PortraitUpsideDown, 110}, {10, 350, O::LandscapeRight, 200},
        {10, 350, O::LandscapeLeft, 20}, {90.7, 0, O::Portrait, 0},
    };
    for (auto a : arrows) EXPECT_EQ(guidance::arrowRotation(a.angle, a.heading, a.orientation), a.rotation);
    EXPECT_FALSE(guidance::arrowRotation(10, guidance::kNoHeading, O::Portrait));

    using valdoria::rankBefore;
    EXPECT_TRUE(rankBefore("9", "10"));
    EXPECT_FALSE(rankBefore("10", "9"));
    EXPECT_TRUE(rankBefore("2", "b"));
    EXPECT_TRUE(rankBefore("a", "b"));
    EXPECT_TRUE(rankBefore("b", std::nullopt));
    EXPECT_FALSE(rankBefore(std::nullopt, "1"));
}

class CircuitPlayerTest : public HomeTest {
protected:
    void bootPlayer(Boot b = {}, bool withFix = true) {
        boot(b);
        SampleCircuit::write(sys().folders().documents);
        if (withFix) sys().location().setPosition(SampleCircuit::kLat + 0.0015, SampleCircuit::kLon + 0.0015);
        driver->idle();
        valdoria::goToScreen(scenes(), ICircuit::kSceneName,
                             {"slideLeft", 500, {{"item", {{"id", "c7"}, {"downloadFull", SampleCircuit::kName}}},
                                                 {"mainCircuitFolder", ""}}});
        settle();
    }
    ICircuit& player() { return *dynamic_cast<ICircuit*>(scenes().getScene(ICircuit::kSceneName)); }
    const platform::DisplayObject* part(const std::string& name) {
        return player().sceneGroup ? find(*player().sceneGroup, name) : nullptr;
    }
    bool shown(const std::string& name) {
        auto* o = part(name);
        return o && o->isShown();
    }
    void tapPart(const std::string& name) {
        auto* o = part(name);
        ASSERT_NE(o, nullptr) << name;
        driver->tap(*o);
        settle();
    }
    // A touch on the slider at a share (0 to 100) of its width, or a drag from one share to another.
    void touchSlider(double from, double to) {
        auto* slider = dynamic_cast<const platform::Slider*>(part("iCircuit.audioSlider"));
        ASSERT_NE(slider, nullptr);
        auto b = slider->contentBounds();
        auto at = [&](double share) { return b.xMin + (b.xMax - b.xMin) * share / 100; };
        const double y = (b.yMin + b.yMax) / 2;
        if (from == to) driver->tapAt(at(from), y);
        else driver->drag(at(from), y, at(to), y, 300);
        driver->advance(0);
    }
    platform::AudioMixer& audio() { return sys().audio(); }
    void tapRow(size_t index) {
        auto* list = dynamic_cast<platform::TableView*>(const_cast<platform::DisplayObject*>(part("iCircuit.list")));
        ASSERT_NE(list, nullptr);
        list->scrollToIndex(index);
        driver->advance(0);
        ASSERT_NE(list->row(index), nullptr);
        auto b = list->row(index)->contentBounds();
        driver->tapAt((b.xMin + b.xMax) / 2, b.yMin + 40);
        settle();
    }
    int analyticsCircuit(const std::string& action) {
        int n = 0;
        for (auto& e : analytics("Circuit")) n += e["params"].value("action", "") == action;
        return n;
    }
    // The offline map's pins.
    std::vector<const valdoria::UiButton*> pins() {
        std::vector<const valdoria::UiButton*> out;
        if (platform::Group* g = player().screenMap().staticPinGroup()) {
            for (const auto& c : g->children()) {
                if (auto* b = dynamic_cast<const valdoria::UiButton*>(c.get())) out.push_back(b);
            }
        }
        return out;
    }
    const valdoria::UiButton* pin(int number) {
        for (const auto* p : pins()) {
            if (p->tag["pinId"] == number) return p;
        }
        return nullptr;
    }
    // Whether the stop page holds the text, shown or scrolled away.
    bool pageHolds(const std::string& t) {
        std::function<bool(const platform::Group&)> has = [&](const platform::Group& g) {
            for (const auto& c : g.children()) {
                if (auto* text = dynamic_cast<const platform::Text*>(c.get()); text && text->text() == t) return true;
                if (auto* inner = dynamic_cast<const platform::Group*>(c.get()); inner && has(*inner)) return true;
            }
            return false;
        };
        return player().groupScreen2 && has(*player().groupScreen2);
    }
};

TEST_F(CircuitPlayerTest, StopsByRankTheNearestSelectedAndTheArrowFollowsWalkAndHeading) {
    bootPlayer(Boot().in("en"));
    ASSERT_EQ(current(), ICircuit::kSceneName);
    ICircuit& p = player();
    ASSERT_EQ(p.itemTable.size(), 3u);
    EXPECT_EQ(*p.itemTable[0].name, "Parade Square");
    EXPECT_EQ(*p.itemTable[1].name, "Market Halls");
    EXPECT_EQ(*p.itemTable[2].name, "Cape Lighthouse");
    EXPECT_EQ(p.closestItemIndex, 2) << "the stop nearest to the user";

    driver->advance(ICircuit::kGpsTickMs);
    EXPECT_TRUE(shown("iCircuit.compass"));
    auto* distance = dynamic_cast<const platform::Text*>(part("iCircuit.distance"));
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->text(), "9: 67 m");

    // The user walks towards the lighthouse's row and picks it: the text follows the fix.
    tapRow(3);
    EXPECT_EQ(p.closestItemIndex, 3);
    EXPECT_EQ(p.displayPage, 2);
    sys().location().setPosition(SampleCircuit::kLat + 0.0155, SampleCircuit::kLon);
    driver->advance(ICircuit::kGpsTickMs);
    distance = dynamic_cast<const platform::Text*>(part("iCircuit.distance"));
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->text(), "10: 500 m");
    EXPECT_NEAR(p.angle, 0, 1e-6) << "due north";

    // The heading turns: the arrow turns with it.
    for (double heading : {0.0, 90.0, 350.0}) {
        sys().heading().setHeading(heading);
        driver->advance(0);
        auto expected = guidance::arrowRotation(p.angle, heading, valdoria::InterfaceOrientation::Portrait);
        EXPECT_DOUBLE_EQ(part("iCircuit.compass")->rotation, *expected) << heading;
    }

    // Far away (over 99 km) or without a fix: no arrow and no text.
    sys().location().setPosition(SampleCircuit::kLat + 1, SampleCircuit::kLon);
    driver->advance(ICircuit::kGpsTickMs);
    EXPECT_FALSE(shown("iCircuit.compass"));
    EXPECT_FALSE(shown("iCircuit.distance"));
}

TEST_F(CircuitPlayerTest, TheCommentaryPlaysPausesSeeksAndStopsOnLeaving) {
    bootPlayer(Boot().in("fr"));
    EXPECT_EQ(part("iCircuit.audioSlider"), nullptr) << "no slider before a track";
    ASSERT_TRUE(driver->tapText("HALLES MARCHANDES"));
    settle();
    tapPart("iCircuit.play");
    ASSERT_EQ(audio().state(), platform::ChannelState::Playing);
    EXPECT_EQ(audio().current()->file().filename(), "audio2.wav");
    ASSERT_NE(part("iCircuit.audioSlider"), nullptr);

    // 50 s into a 200 s track the handle shows 25.
    driver->advance(50000 - ICircuit::kProgressTickMs);
    driver->advance(ICircuit::kProgressTickMs * 2);
    auto* slider = dynamic_cast<const platform::Slider*>(part("iCircuit.audioSlider"));
    EXPECT_NEAR(slider->value(), 25, 1);

    // A tap pauses; a second tap at 60 % plays from there.
    touchSlider(25, 25);
    EXPECT_EQ(audio().state(), platform::ChannelState::Paused);
    touchSlider(60, 60);
    EXPECT_EQ(audio().state(), platform::ChannelState::Playing);
    EXPECT_NEAR(audio().positionMs(), 120000, 2000);
    // A drag plays from where the handle is dropped, and the handle stays there.
    touchSlider(60, 10);
    EXPECT_EQ(audio().state(), platform::ChannelState::Playing);
    EXPECT_NEAR(audio().positionMs(), 20000 + 300, 2000);
    driver->advance(ICircuit::kProgressTickMs);
    slider = dynamic_cast<const platform::Slider*>(part("iCircuit.audioSlider"));
    EXPECT_NEAR(slider->value(), 10, 1);

    // Back from the stop page keeps it playing; back from the list stops it.
    back();
    EXPECT_EQ(current(), ICircuit::kSceneName);
    EXPECT_EQ(player().displayPage, 1);
    EXPECT_EQ(audio().state(), platform::ChannelState::Playing);
    back();
    EXPECT_NE(current(), ICircuit::kSceneName);
    EXPECT_EQ(audio().state(), platform::ChannelState::Empty);
    EXPECT_EQ(scenes().getScene(ICircuit::kSceneName), nullptr);
}

TEST_F(CircuitPlayerTest, TheStopPageOpensThePicturesTheVideoAndTheWeather) {
    bootPlayer(Boot().in("en"));
    ASSERT_TRUE(driver->tapText("PARADE SQUARE"));
    settle();
    for (const char* t : {"First paragraph about Parade Square.", "Second paragraph.", "On foot", "12 rue du Port",
                          "Brumeval"}) {
        EXPECT_TRUE(pageHolds(t)) << t;
    }
    int bullets = 0;
    std::function<void(const platform::Group&)> count = [&](const platform::Group& g) {
        for (const auto& c : g.children()) {
            bullets += c->name == "iCircuit.bullet";
            if (auto* inner = dynamic_cast<const platform::Group*>(c.get())) count(*inner);
        }
    };
    count(*player().groupScreen2);
    EXPECT_EQ(bullets, 3);

    tapPart("iCircuit.video");
    auto videos = sys().recorder().callsOf("video.play");
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0]["source"], std::string(SampleCircuit::kName) + "/en/video3.mp4");

    tapPart("iCircuit.stopPicture");
    EXPECT_EQ(current(), "screens.showImgCarousel");
    back();
    EXPECT_EQ(current(), ICircuit::kSceneName);

    // The stop's contact bar, directions included, logs the stop's id; its web page
    // comes back to the same stop.
    for (const char* button : {"contact.directions", "contact.phone", "contact.mail", "contact.web"}) {
        EXPECT_NE(part(button), nullptr) << button;
    }
    tapPart("contact.directions");
    auto actions = analytics("ActionOnItem");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["params"]["ref"], "carDirection");
    EXPECT_EQ(actions[0]["params"]["itemId"], "3");
    tapPart("contact.web");
    EXPECT_EQ(current(), "screens.embedWebsite");
    back();
    EXPECT_EQ(current(), ICircuit::kSceneName);
    EXPECT_EQ(player().closestItemIndex, 1);
    EXPECT_EQ(player().displayPage, 2);
    EXPECT_TRUE(pageHolds("First paragraph about Parade Square."));
}

TEST_F(CircuitPlayerTest, WithoutAFixNoArrowShowsAndAMissingPackageListsNothing) {
    bootPlayer(Boot().in("en"), false);
    EXPECT_EQ(player().closestItemIndex, 1) << "measured from 0, 0";
    driver->advance(ICircuit::kGpsTickMs);
    EXPECT_FALSE(shown("iCircuit.compass"));

    for (const char* folder : {"missing", "../outside", ""}) {
        valdoria::goToScreen(scenes(), ICircuit::kSceneName,
                             {"slideLeft", 500, {{"item", {{"downloadFull", folder}}}, {"mainCircuitFolder", ""}}});
        settle();
        EXPECT_TRUE(player().itemTable.empty()) << folder;
        driver->advance(ICircuit::kGpsTickMs);
        EXPECT_FALSE(shown("iCircuit.compass"));
    }
}

TEST_F(CircuitPlayerTest, TheStopsAsNumberedPinsAPinSelectsItsStopAndTheListComesBack) {
    bootPlayer(Boot().in("en"));
    ICircuit& p = player();
    auto* toggle = dynamic_cast<const valdoria::UiButton*>(part("iCircuit.mapToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isSelected());
    tapPart("iCircuit.mapToggle");
    ASSERT_TRUE(p.isMapDisplayed());
    EXPECT_EQ(part("iCircuit.list"), nullptr) << "the map stands in the list's place";
    EXPECT_TRUE(dynamic_cast<const valdoria::UiButton*>(part("iCircuit.mapToggle"))->isSelected());
    EXPECT_EQ(analyticsCircuit("showMap"), 1);

    // One pin a stop, numbered by its place in the list.
    ASSERT_EQ(pins().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(pin(n), nullptr) << n;
        EXPECT_EQ(*pin(n)->params().iconNormal, "icons/maps/pin" + std::to_string(n) + ".png");
    }

    // The lighthouse's pin: its page slides in, the toggle goes, and it is logged with its place.
    const valdoria::UiButton* third = pin(3);
    ASSERT_NE(third, nullptr);
    driver->tap(*third->rect);
    settle();
    EXPECT_EQ(p.closestItemIndex, 3);
    EXPECT_EQ(p.displayPage, 2);
    EXPECT_TRUE(pageHolds("First paragraph about Cape Lighthouse."));
    EXPECT_FALSE(shown("iCircuit.mapToggle"));
    const json viewed = analytics("Circuit").back()["params"];
    EXPECT_EQ(viewed["action"], "viewPoi");
    EXPECT_EQ(viewed["id"], "c7");
    EXPECT_EQ(viewed["subId"], 3);

    // Back on page 1 the map is still there; the toggle brings the list back.
    back();
    EXPECT_EQ(p.displayPage, 1);
    EXPECT_TRUE(shown("iCircuit.mapToggle"));
    EXPECT_TRUE(p.isMapDisplayed());
    tapPart("iCircuit.mapToggle");
    EXPECT_FALSE(p.isMapDisplayed());
    EXPECT_NE(part("iCircuit.list"), nullptr);
    EXPECT_EQ(analyticsCircuit("showList"), 1);
}

TEST_F(CircuitPlayerTest, TheNativeMapSlidesWithThePagesHidesWhileCoveredAndGoesWithThePlayer) {
    bootPlayer(Boot().in("en").withSettings({{"mapType", "mapGoogle"}}));
    tapPart("iCircuit.mapToggle");
    valdoria::ScreenMap& map = player().screenMap();
    platform::MapView* view = map.googleMapInstance();
    ASSERT_NE(view, nullptr);
    driver->advance(valdoria::ScreenMap::kPlacementDelayMs);
    driver->idle();
    EXPECT_EQ(view->markerCount(), 3u);

    // The lighthouse's marker: its page slides in and the view with page 1.
    int marker = 0;
    for (auto [id, position] : map.googleMarkerTable()) {
        if (position == 3) marker = id;
    }
    auto at = view->markerContentPosition(marker);
    ASSERT_TRUE(at);
    driver->tapAt(at->x, at->y);
    settle();
    EXPECT_EQ(player().closestItemIndex, 3);
    const double W = sys().display().contentWidth();
    EXPECT_DOUBLE_EQ(view->x, -W);

    // The weather screen covers the player: the view hides under it and comes back after.
    valdoria::goToScreen(scenes(), "screens.meteo", platform::SceneOptions{"crossFade", 200, nullptr});
    settle();
    EXPECT_FALSE(view->isVisible);
    back();
    settle();
    ASSERT_EQ(current(), ICircuit::kSceneName);
    EXPECT_TRUE(view->isVisible);
    back();
    EXPECT_DOUBLE_EQ(view->x, 0);

    // Turned, the player is rebuilt around the same view, fitted to the new width.
    sys().rotate();
    driver->idle();
    EXPECT_EQ(map.googleMapInstance(), view);
    EXPECT_EQ(part("iCircuit.list"), nullptr) << "nothing is built over the view";
    sys().rotate();
    driver->idle();

    platform::WeakRef<platform::MapView> kept(view);
    back();
    EXPECT_NE(current(), ICircuit::kSceneName);
    EXPECT_FALSE(kept) << "the view went with the player";
}

TEST_F(CircuitPlayerTest, TurnedIntoTwoPanesOnAStopThePinsComeBackBesideIt) {
    bootPlayer(Boot().in("en").on("tablet"));
    tapPart("iCircuit.mapToggle");
    ASSERT_NE(pin(3), nullptr);
    driver->tap(*pin(3)->rect);
    settle();
    ASSERT_EQ(player().displayPage, 2);
    sys().rotate();
    driver->idle();
    ICircuit& p = player();
    EXPECT_EQ(p.displayPage, 1);
    EXPECT_EQ(p.closestItemIndex, 3);
    EXPECT_TRUE(p.isMapDisplayed());
    EXPECT_EQ(pins().size(), 3u);
    EXPECT_TRUE(shown("iCircuit.mapToggle"));
    EXPECT_TRUE(pageHolds("First paragraph about Cape Lighthouse."));
}

TEST_F(CircuitPlayerTest, TheListAndTheStopPageAsReviewed) {
    struct Case {
        std::string language, device;
        bool landscape;
        std::string scheme;
    } cases[] = {{"fr", "phone", false, "dark"}, {"en", "tablet", true, "white"}};
    for (const Case& c : cases) {
        const std::string run = c.language + "-" + c.device + (c.landscape ? "-landscape-" : "-portrait-") + c.scheme;
        SCOPED_TRACE(run);
        bootPlayer(Boot().in(c.language).on(c.device, c.landscape).withScheme(c.scheme));
        driver->advance(ICircuit::kGpsTickMs);
        screens_test::expectLikeReference(driver->snapshot(), kReferences / (run + "-list.png"));
        ASSERT_TRUE(driver->tapText(c.language == "fr" ? "PLACE D'ARMES" : "PARADE SQUARE"));
        settle();
        tapPart("iCircuit.play");
        driver->advance(ICircuit::kGpsTickMs);
        screens_test::expectLikeReference(driver->snapshot(), kReferences / (run + "-stop.png"));
        // The map of the stops: beside the stop on a tablet, in the list's place on a phone.
        // At the closest of the offline map's levels, where the stops' pins part.
        if (!c.landscape) back();
        guide().gpsLib->currentLevel = 1;
        tapPart("iCircuit.mapToggle");
        screens_test::expectLikeReference(driver->snapshot(), kReferences / (run + "-map.png"));
    }
}

}  // namespace
}  // namespace home_test

// The browsing road as a person plays it, in each language, on a phone upright and
// a tablet turned, in the dark and the white scheme: the flow file goes from the
// home screen to a category list, the driver goes on to a place's page, marks it
// in the user's lists and uses its contact bar. The tiles, the list and the page
// are compared with their reviewed references (VALDORIA_WRITE_REFERENCES=1 writes
// the references instead, to be looked at before they are committed), and the
// marks are read back from the databases and the analytics record.
#include <cstdlib>
#include <sstream>

#include "platform/host/Flow.h"
#include "platform/render/Frame.h"
#include "tests/unit/app/screens/BrowserFixture.h"

#include "app/libs/strLib.h"

namespace browser_test {
namespace {

namespace fs = std::filesystem;

const fs::path kFlows = fs::path(VALDORIA_SOURCE_DIR) / "tests/unit/app/screens/flows";
const fs::path kReferences = fs::path(VALDORIA_SOURCE_DIR) / "tests/e2e/reference/browse";
constexpr double kMaxDifferingShare = 0.002;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(BrowserTest, FromAThemeTileToAPlacesPageAndItsLists) {
    struct Case {
        std::string language, device;
        bool landscape;
        std::string scheme;
    };
    const std::vector<Case> cases = {
        {"fr", "phone", false, "dark"},
        {"en", "phone", false, "white"},
        {"en", "tablet", true, "dark"},
        {"fr", "tablet", true, "white"},
    };
    const bool writeReferences = std::getenv("VALDORIA_WRITE_REFERENCES") != nullptr;
    for (const Case& c : cases) {
        const std::string run = c.language + "-" + c.device + (c.landscape ? "-landscape-" : "-portrait-") + c.scheme;
        SCOPED_TRACE(run);
        boot(Boot().in(c.language).on(c.device, c.landscape).withScheme(c.scheme));
        std::string error;
        auto steps = platform::parseFlow(readText(kFlows / ("browse-" + c.language + ".flow")), error);
        ASSERT_TRUE(steps) << error;
        const fs::path shots = driver->root() / "snapshots";
        std::ostringstream out;
        platform::FlowRunner runner(driver->host(), platform::FlowOptions{shots.string()}, out);
        ASSERT_TRUE(runner.run(*steps)) << out.str();

        // On to the nearest place's page.
        valdoria::WhatToDo& b = *browser();
        tapRow(1);
        EXPECT_EQ(b.displayPage, c.landscape ? 2 : 3);
        const valdoria::PoiRow item = (*b.itemTable)[0];
        EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(*item.name)));
        auto frame = driver->snapshot();
        ASSERT_TRUE(frame.savePng((shots / "item.png").string()));

        for (const char* shot : {"tiles.png", "list.png", "item.png"}) {
            const fs::path reference = kReferences / (run + "-" + shot);
            auto taken = platform::Frame::loadPng((shots / shot).string());
            ASSERT_TRUE(taken) << shot;
            if (writeReferences) {
                fs::create_directories(kReferences);
                ASSERT_TRUE(taken->savePng(reference.string()));
                continue;
            }
            auto expected = platform::Frame::loadPng(reference.string());
            ASSERT_TRUE(expected) << "no reference " << reference;
            auto diff = platform::compareFrames(*taken, *expected);
            EXPECT_TRUE(diff.sameSize);
            EXPECT_LE(diff.differingShare, kMaxDifferingShare) << "see " << (shots / shot);
        }

        // The favourite and to-see buttons write user.db, and a second favourite tap clears it.
        tapNamed("choice.favorite");
        tapNamed("choice.toSee");
        tapNamed("choice.favorite");
        tapNamed("choice.visited");
        const auto state = guide().userDB->getUserChoiceState(item.id);
        EXPECT_EQ(state, (valdoria::UserChoiceState{false, true, true}));
        std::vector<std::string> refs;
        for (const auto& e : analytics("AddItemTo")) refs.push_back(e["params"]["ref"]);
        EXPECT_EQ(refs, (std::vector<std::string>{"favorite", "toSee", "visited"}));

        // Directions from the fix, then the trip overlay with a first trip made.
        tapNamed("contact.directions");
        const auto opened = sys().recorder().callsOf("openURL");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_NE(opened[0]["url"].get<std::string>().find("saddr=45.99,-73.27&daddr="), std::string::npos);
        tapNamed("choice.trip");
        EXPECT_EQ(scenes().overlayName(), "screens.overlayAddToTrip");
        EXPECT_EQ(guide().userDB->getAllMyTrip().size(), 1u);
        ASSERT_TRUE(driver->back());
        settle();

        // Back page by page to the home screen.
        back();
        settle();
        if (!c.landscape) {
            back();
            settle();
        }
        back();
        settle();
        EXPECT_EQ(current(), home_test::kHome);
    }
}

}  // namespace
}  // namespace browser_test

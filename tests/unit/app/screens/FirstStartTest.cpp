// A first start to the home screen as a person plays it, through the flow files of
// each language: on a phone upright and a tablet turned, in the dark and the white
// scheme. The home screen each run lands on is compared with its reviewed reference
// (VALDORIA_WRITE_REFERENCES=1 writes the references instead, to be looked at
// before they are committed).
#include <cstdlib>
#include <sstream>

#include "platform/host/Flow.h"
#include "platform/render/Frame.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

const fs::path kFlows = fs::path(VALDORIA_SOURCE_DIR) / "tests/unit/app/screens/flows";
const fs::path kReferences = fs::path(VALDORIA_SOURCE_DIR) / "tests/e2e/reference/home";
// Share of pixels allowed to differ beyond the channel threshold (anti-aliasing noise).
constexpr double kMaxDifferingShare = 0.002;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(HomeTest, AFirstStartDownloadsTheContentAndLandsOnTheHomeScreen) {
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
        const std::string run =
            c.language + "-" + c.device + (c.landscape ? "-landscape-" : "-portrait-") + c.scheme;
        SCOPED_TRACE(run);
        boot(Boot().in(c.language).on(c.device, c.landscape).withScheme(c.scheme).withNothingInstalled());
        std::string error;
        auto steps = platform::parseFlow(readText(kFlows / ("first-start-" + c.language + ".flow")), error);
        ASSERT_TRUE(steps) << error;
        const fs::path shots = driver->root() / "snapshots";
        std::ostringstream out;
        platform::FlowRunner runner(driver->host(), platform::FlowOptions{shots.string()}, out);
        ASSERT_TRUE(runner.run(*steps)) << out.str();
        EXPECT_EQ(guide().localization->getLanguage(), c.language);
        EXPECT_EQ(guide().uiLib->uiSheme, c.scheme);
        EXPECT_EQ(guide().updateApp->validateDBIntegrity(), valdoria::UpdateApp::kContentUsable);

        const fs::path reference = kReferences / (run + ".png");
        auto shot = platform::Frame::loadPng((shots / "home.png").string());
        ASSERT_TRUE(shot);
        if (writeReferences) {
            fs::create_directories(kReferences);
            ASSERT_TRUE(shot->savePng(reference.string()));
            continue;
        }
        auto expected = platform::Frame::loadPng(reference.string());
        ASSERT_TRUE(expected) << "no reference " << reference;
        auto diff = platform::compareFrames(*shot, *expected);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_LE(diff.differingShare, kMaxDifferingShare) << "see " << (shots / "home.png");
    }
}

}  // namespace
}  // namespace home_test

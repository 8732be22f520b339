// The search screens as a person plays them, on a phone upright in the dark scheme
// and a tablet turned in the white one: the flows choose each scope, open around me
// and search, and the frames they take are held against reviewed references
// (VALDORIA_WRITE_REFERENCES=1 writes the references instead, to be looked at
// before they are committed).
#include "app/screens/aroundMe.h"
#include "tests/unit/app/screens/search/SearchFixture.h"

namespace search_test {
namespace {

struct Device {
    std::string device;
    bool landscape;
    std::string scheme;
};
const std::vector<Device> kRuns = {{"phone", false, "dark"}, {"tablet", true, "white"}};

class SearchFlowTest : public SearchTest {
protected:
    Boot bootFor(const Device& r, const std::string& lang) {
        return Boot().in(lang).on(r.device, r.landscape).withScheme(r.scheme);
    }
};

TEST_F(SearchFlowTest, ScopesAndAroundMe) {
    for (const Device& r : kRuns) {
        const Boot b = bootFor(r, "en");
        SCOPED_TRACE(runName(b));
        boot(b);
        ASSERT_TRUE(runSearchFlow("scope-around-me-en.flow"));
        expectLikeReference("regions.png", "search", "regions-" + runName(b));
        expectLikeReference("around-me.png", "search", "around-me-" + runName(b));
        // The same tab on the map.
        tapIn(valdoria::AroundMe::kSceneName, "aroundMe.mapButton");
        takeSnapshot("around-me-map.png");
        expectLikeReference("around-me-map.png", "search", "around-me-map-" + runName(b));
    }
}

TEST_F(SearchFlowTest, TextSearch) {
    for (const Device& r : kRuns) {
        const Boot b = bootFor(r, "en");
        SCOPED_TRACE(runName(b));
        boot(b);
        fix();
        const platform::DisplayObject* icon = named("home.search");
        ASSERT_NE(icon, nullptr);
        driver->tap(*icon);
        settle();
        ASSERT_TRUE(runSearchFlow("search-en.flow"));
        expectLikeReference("search.png", "search", "search-" + runName(b));
        expectLikeReference("search-detail.png", "search", "search-detail-" + runName(b));
    }
}

}  // namespace
}  // namespace search_test

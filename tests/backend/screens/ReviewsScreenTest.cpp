// The reviews screen of a place on the whole guide against the real local backend:
// the empty list, the review form offered only with an account, a review written and
// then read with its star summary, a review refused (never thanked), an error report.
#include "app/libs/strLib.h"
#include "app/screens/ratePOI.h"
#include "tests/backend/screens/ScreenFlowFixture.h"

namespace screen_flow_test {
namespace {

using valdoria::RatePOI;

// Finds objects by name where the other screen tests go by the text shown, since stars and report
// entries have no text of their own to go by. Each helper looks the scene up again, so no pointer
// is kept across a rebuild or a change of screen.
class ReviewsScreenTest : public ScreenFlowTest {
protected:
    RatePOI* reviews() { return dynamic_cast<RatePOI*>(scenes().getScene(RatePOI::kSceneName)); }
    // A failed ASSERT in a helper like this ends the helper only, and the calling test goes on.
    void openReviews(const std::string& poi) {
        open(RatePOI::kSceneName, {{"itemId", poi}});
        ASSERT_NE(reviews(), nullptr);
    }
    // Needs the reviews scene to exist, because its group is read before anything is checked.
    void tapNamed(const std::string& name) {
        const platform::DisplayObject* obj = find(*reviews()->sceneGroup, name);
        ASSERT_NE(obj, nullptr) << name;
        tapInView(*obj);
    }
    // Page 1 is the list and 2 the form; any other number falls through to the error report, so
    // tab(3) taps "ratePOI.tab.poi.errors".
    void tab(int page) { tapNamed(std::string("ratePOI.tab.") + (page == 1 ? "rateCommentsTitle" : page == 2 ? "rateAdviceTitle" : "poi.errors")); }
    // Both fields are found by their hints, so this works only on a form whose title and text are
    // still empty.
    void writeReview(const std::string& title, int stars) {
        tapNamed("ratePOI.star." + std::to_string(stars));
        fill(text("rateHintTitle"), title);
        fill(text("rateHintInfo"), "Une belle vue sur la vallée.");
    }
};

TEST_F(ReviewsScreenTest, AReviewIsWrittenWithAnAccountAndReadWithItsSummary) {
    const Boot b = online(Boot().in("en").on("phone").withScheme("dark"));
    boot(b);
    const std::string poi = "poi-" + backend_test::newAddress("rv");
    openReviews(poi);
    ASSERT_TRUE(waitFor(text("rateNoComments")));
    driver->advance(1500);  // the empty state's slide
    driver->idle();
    takeSnapshot("reviews-empty.png");
    expectLikeReference("reviews-empty.png", "reviews", runName(b) + "-empty");

    // Without an account the form is not offered; the account screen is.
    tab(2);
    EXPECT_TRUE(driver->shows(text("account.ratingConnected")));
    // No title field means that the form was not built at all, rather than built and covered.
    EXPECT_EQ(reviews()->titleField(), nullptr);
    tapNamed("account.logIn");
    settle();
    ASSERT_EQ(current(), valdoria::MyAccount::kSceneName);
    signUpOnScreen(backend_test::newAddress("reviewer"));
    ASSERT_TRUE(waitFor(text("account.successCreation")));
    settleMessages();
    // The account screen was opened from the reviews, so back leads there and not home, and the
    // tab is built again with the new session.
    back();
    settle();
    ASSERT_EQ(current(), RatePOI::kSceneName);
    EXPECT_EQ(reviews()->displayPage, 2) << "back on the review tab, now a form";
    ASSERT_NE(reviews()->titleField(), nullptr);

    // Submit waits for a star and a title; the title is cut to 24 letters, not bytes.
    EXPECT_TRUE(reviews()->submitButton()->isDisable);
    tapNamed("ratePOI.star.4");
    // A star alone is not enough; the button opens only once the title is there too.
    EXPECT_TRUE(reviews()->submitButton()->isDisable);
    // The first 24 letters are "Élégant, éclairé, étonna". Five of them take two bytes in UTF-8,
    // 29 bytes in all, so a cut at 24 bytes would keep only 19 letters.
    const std::string longTitle = "Élégant, éclairé, étonnant: à voir";
    fill(text("rateHintTitle"), longTitle);
    EXPECT_EQ(reviews()->titleField()->text(), valdoria::StrLib::sub(longTitle, 1, 24));
    EXPECT_EQ(valdoria::StrLib::len(reviews()->titleField()->text()), 24u);
    EXPECT_FALSE(reviews()->submitButton()->isDisable) << "the text may stay empty";
    takeSnapshot("reviews-form.png");
    expectLikeReference("reviews-form.png", "reviews", runName(b) + "-form");
    tapNamed("app.submit");
    ASSERT_TRUE(waitFor(text("rateThankYou")));
    EXPECT_EQ(current(), home_test::kHome);
    settleMessages();

    openReviews(poi);
    ASSERT_TRUE(waitFor(std::string("1 ") + text("rateComment")));
    for (int i = 1; i <= 5; ++i) {
        const auto* star = find(*reviews()->sceneGroup, "ratePOI.summaryStar" + std::to_string(i));
        ASSERT_NE(star, nullptr);
        // One review of 4 stars gives an average of 4: stars 1 to 4 are opaque and the fifth is
        // faded to 0.2.
        EXPECT_EQ(star->alpha, i <= 4 ? 1.0 : 0.2) << i;
    }
    EXPECT_NE(find(*reviews()->sceneGroup, "ratePOI.bar4"), nullptr);
    // No review gave 5 stars, and an empty row gets no bar object at all, not one of zero width.
    EXPECT_EQ(find(*reviews()->sceneGroup, "ratePOI.bar5"), nullptr);
    EXPECT_TRUE(driver->shows("Anne Roy")) << "the author's name beside the date";

    // The list as drawn, from reviews of fixed dates: one without a title, one without its
    // author, one whose criteria hold no rated part.
    reviews()->currentComments = json::array({
        {{"title", "Vue superbe"}, {"criteria", "overall:5"}, {"info", "Le belvédère vaut le détour, surtout au couchant."},
         {"createdAt", "2026-06-14T09:30:00.000Z"}, {"User", {{"fullName", "Luc Roy"}}}},
        {{"criteria", "overall:2"}, {"createdAt", "2026-06-02T18:00:00.000Z"}},
        {{"title", "Sans note"}, {"criteria", "overall:"}, {"createdAt", "2026-05-30T12:00:00.000Z"},
         {"User", {{"fullName", "Anne Roy"}}}},
    });
    // Building the page directly draws the list just assigned, without asking the backend, whose
    // creation dates would change the picture on each run.
    reviews()->onBuildScreen1();
    driver->idle();
    // All three are counted, the one without a rating too.
    EXPECT_TRUE(driver->shows(std::string("3 ") + text("rateComment")));
    takeSnapshot("reviews-list.png");
    expectLikeReference("reviews-list.png", "reviews", runName(b) + "-list");
}

TEST_F(ReviewsScreenTest, ARefusedReviewIsNeverThankedAndAnErrorReportNeedsNoAccount) {
    const Boot b = online(Boot().in("fr").on("tablet", true).withScheme("white"));
    boot(b);
    const std::string poi = "poi-" + backend_test::newAddress("rf");

    // An error report, without an account.
    openReviews(poi);
    tab(3);
    // The null check comes first so that a missing button fails the test instead of crashing it.
    // Nothing is ticked yet, so there is nothing to send.
    EXPECT_TRUE(find(*reviews()->sceneGroup, "app.submit") &&
                dynamic_cast<const valdoria::UiButton*>(find(*reviews()->sceneGroup, "app.submit"))->isDisable);
    tapNamed("ratePOI.rate.errorAdress");
    tapNamed("ratePOI.rate.errorBusinessHours");
    // The second tap unticks the opening hours, while the address stays ticked and keeps the
    // report fit to send.
    tapNamed("ratePOI.rate.errorBusinessHours");
    takeSnapshot("reviews-report.png");
    expectLikeReference("reviews-report.png", "reviews", runName(b) + "-report");
    tapNamed("app.submit");
    ASSERT_TRUE(waitFor(text("rate.errorThankYou")));
    settleMessages();

    // A review whose session the backend no longer knows: refused, said so, and the device
    // forgets the session, so the tab offers the account again.
    open(valdoria::MyAccount::kSceneName);
    signUpOnScreen(backend_test::newAddress("refused"));
    ASSERT_TRUE(waitFor(text("account.successCreation")));
    settleMessages();
    back();
    openReviews(poi);
    tab(2);
    // The form is there because the guide has a session at this point; the tab doesn't offer the
    // account.
    ASSERT_NE(reviews()->titleField(), nullptr);
    const std::string token = prop("accountSessionToken").get<std::string>();
    platform::ParseClient elsewhere(sys().http(), {backend_test::server().serverUrl, backend_test::server().appId,
                                                   backend_test::server().restKey});
    // Ends the guide's session from outside. The form stays on screen, so the refusal can only
    // come when the review is sent.
    elsewhere.setSessionToken(token);
    bool ended = false;
    platform::Handle h = elsewhere.logOut([&](bool, const json&) { ended = true; });
    ASSERT_TRUE(until([&] { return ended; }));

    writeReview("Belle vue", 5);
    tapNamed("app.submit");
    answerAlert("rateRefused");
    // The refused review leaves the user on this screen, whereas an accepted one ends on the home
    // screen.
    EXPECT_EQ(current(), RatePOI::kSceneName) << "no thanks, no leaving";
    EXPECT_FALSE(driver->shows(text("rateThankYou")));
    EXPECT_FALSE(savedSettings().contains("accountSessionToken"));
    EXPECT_TRUE(driver->shows(text("account.ratingConnected")));
    // The tab has been rebuilt to offer the account, yet the rating survives because the scene
    // itself holds it and not the form.
    EXPECT_EQ(reviews()->ratingOverall, std::optional<int>(5)) << "the stars picked are kept";
}

// A plain TEST without the fixture: summarize() is called on the class and needs neither a guide
// nor a backend, so this runs even where the screen tests are skipped.
TEST(ReviewSummary, CountsEveryReviewAndTheRatedPartsOnly) {
    using nlohmann::json;
    struct Case {
        const char* what;
        json comments;
        int n;
        // Index 0 is one star and index 4 is five, so a review rated 3 gives {0, 0, 1, 0, 0}.
        std::array<int, 5> count;
        // The sum of the rated parts divided by the number of reviews, not of parts. A single 4
        // among three reviews gives 4/3, and one review with parts 4 and 2 gives 6, above the
        // five-star scale.
        double average;
    };
    const Case cases[] = {
        {"none", json::array(), 0, {0, 0, 0, 0, 0}, 0},
        {"one rated 3", json::array({{{"criteria", "overall:3"}}}), 1, {0, 0, 1, 0, 0}, 3},
        {"5 and 1", json::array({{{"criteria", "overall:5"}}, {{"criteria", "overall:1"}}}), 2, {1, 0, 0, 0, 1}, 3},
        {"one without a rated part lowers the average",
         json::array({{{"criteria", "overall:4"}}, {{"criteria", "overall:x"}}, {{"title", "no criteria"}}}), 3,
         {0, 0, 0, 1, 0}, 4.0 / 3},
        {"several parts, a 0 and a 6 skipped", json::array({{{"criteria", "overall:4,food:2,view:0,x:6"}}}), 1,
         {0, 1, 0, 1, 0}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const valdoria::ReviewSummary s = RatePOI::summarize(c.comments);
        EXPECT_EQ(s.n, c.n);
        EXPECT_EQ(s.count, c.count);
        EXPECT_DOUBLE_EQ(s.average, c.average);
    }
    const valdoria::ReviewSummary two = RatePOI::summarize(json::array({{{"criteria", "overall:5"}}, {{"criteria", "overall:1"}}}));
    // Both widths fit row * count / (5 * n) of the full 180: row 5 gives 5 * 1 / 10, or 90, and
    // row 1 gives 1 * 1 / 10, or 18. Rows with equal counts are thus filled differently, by the
    // stars they stand for.
    EXPECT_DOUBLE_EQ(two.filledWidth(5, 180), 90) << "row 5 filled to one half";
    EXPECT_DOUBLE_EQ(two.filledWidth(1, 180), 18) << "row 1 to one tenth";
}

}  // namespace
}  // namespace screen_flow_test

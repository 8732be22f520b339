// The picture carousel screen over pictures of the installed content: its pages and
// bullets, its picture names, its close.
#include "app/libs/imgCarousel.h"
#include "app/screens/showImgCarousel.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {
namespace {

// Each test boots the app, opens the carousel scene on a comma-separated list of picture names and
// a folder, then reads the live screen object for its page, page count, pictures and bullets. The
// drags, taps and back key go through the driver, so the screen changes by its own input handling.
// The name splitting is checked separately, without booting.
constexpr const char* kCarousel = "screens.showImgCarousel";

class CarouselScreenTest : public HomeTest {
protected:
    void open(const std::string& list, const std::string& folder = "newFeatures") {
        valdoria::goToScreen(scenes(), kCarousel,
                             platform::SceneOptions{"crossFade", 500, {{"localImgList", list}, {"localImgPath", folder}}});
        settle();
        ASSERT_EQ(current(), kCarousel);
    }
    // Null once the carousel has been closed, so ask again after every open or close instead of
    // keeping the pointer.
    valdoria::ShowImgCarousel* screen() { return dynamic_cast<valdoria::ShowImgCarousel*>(scenes().getScene(kCarousel)); }
    int pictures() {
        int n = 0;
        // Adds 1 for each direct child of the content with the picture's name, so a page whose
        // name was refused adds nothing.
        for (const auto& child : screen()->board->view->content()->children()) n += child->name == "showImgCarousel.picture";
        return n;
    }
    std::vector<double> bulletAlphas() {
        std::vector<double> a;
        for (const platform::Image* bullet : screen()->bullets()->bullets()) a.push_back(bullet->alpha);
        return a;
    }
    void flickLeft() {
        const double w = guide().uiLib->screenW;
        // Runs left over 60% of the width, at 400 wide from 320 to 80, which pages forward by one.
        driver->drag(w * 0.8, 300, w * 0.2, 300, 150);
        driver->idle();
    }
};

TEST_F(CarouselScreenTest, FlicksPageThroughThePicturesAndTheBulletFollows) {
    const Boot b = Boot().in("en");
    boot(b);
    open("feature1.png,,feature2.png,feature3.png,");
    EXPECT_EQ(screen()->board->pages, 3) << "empty names are left out";
    EXPECT_EQ(pictures(), 3);
    EXPECT_EQ(bulletAlphas(), (std::vector<double>{1, 0.5, 0.5}));
    takeSnapshot("carousel.png");
    expectLikeReference("carousel.png", "showImgCarousel", runName(b));
    flickLeft();
    EXPECT_EQ(screen()->board->page, 2);
    EXPECT_EQ(bulletAlphas(), (std::vector<double>{0.5, 1, 0.5}));
    flickLeft();
    // The second flick goes from page 2 to 3; this third one has no page to go to.
    flickLeft();
    EXPECT_EQ(screen()->board->page, 3) << "the last page stays";
    EXPECT_EQ(bulletAlphas(), (std::vector<double>{0.5, 0.5, 1}));

    ASSERT_TRUE(driver->tapText(text("app.close")));
    settle();
    EXPECT_EQ(current(), kHome);
    EXPECT_EQ(scenes().getScene(kCarousel), nullptr);
}

TEST_F(CarouselScreenTest, OnePictureIsOnePageThatASwipeDoesNotLeave) {
    const Boot b = Boot().in("fr").on("tablet", true).withScheme("white");
    boot(b);
    open("feature2_l.png");
    EXPECT_EQ(screen()->board->pages, 1);
    EXPECT_EQ(screen()->bullets()->bullets().size(), 1u);
    flickLeft();
    EXPECT_EQ(screen()->board->page, 1);
    takeSnapshot("carousel.png");
    expectLikeReference("carousel.png", "showImgCarousel", runName(b));
    ASSERT_TRUE(driver->back());
    settle();
    EXPECT_EQ(current(), kHome) << "the back key closes it too";
}

TEST_F(CarouselScreenTest, NamesThatAreNotPlainFileNamesLeaveTheirPageEmpty) {
    boot(Boot().in("en"));
    open("../app/home.jpg,sub/feature1.png,feature1.png,missing.png");
    // Refused names still count as pages: two contain a path, one has no file, and only the third
    // gives a picture.
    EXPECT_EQ(screen()->board->pages, 4);
    EXPECT_EQ(pictures(), 1) << "only the plain name that exists is shown";
    struct Folder {
        const char* path;
        int shown;
    };
    for (const Folder& f : {Folder{"app", 1}, Folder{"newFeatures/../app", 1}, Folder{"../documents/app", 0},
                            Folder{"/etc", 0}, Folder{"", 0}}) {
        SCOPED_TRACE(f.path);
        // Closes the carousel left by the previous round, or by the first open above, before the
        // next one opens.
        back();
        // The absolute folder gets a file name that exists there, as a missing home.jpg would give
        // 0 anyway.
        open(f.path == std::string("/etc") ? "passwd" : "home.jpg", f.path);
        EXPECT_EQ(pictures(), f.shown) << "only a folder inside the documents folder";
    }
}

TEST(CarouselNames, SplitAtCommasWithoutEmptyPieces) {
    using valdoria::ShowImgCarousel;
    EXPECT_EQ(ShowImgCarousel::namesOf(""), std::vector<std::string>{});
    EXPECT_EQ(ShowImgCarousel::namesOf(",,"), std::vector<std::string>{});
    EXPECT_EQ(ShowImgCarousel::namesOf("a.png"), std::vector<std::string>{"a.png"});
    // The outer parentheses keep the macro from splitting its arguments at the comma between the
    // braces.
    EXPECT_EQ(ShowImgCarousel::namesOf(",a.png,,b.png,"), (std::vector<std::string>{"a.png", "b.png"}));
}

}  // namespace
}  // namespace home_test

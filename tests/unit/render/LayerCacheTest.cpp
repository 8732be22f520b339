// Groups drawn from layers of their own while they slide: every frame must be
// the very frame drawn from scratch, whatever the groups hold and wherever
// they stand, and a change inside a sliding group must show at once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderFixtures.h"

using namespace platform;

namespace {

using Tree = rendertest::RetainedTree;
constexpr double kScreenW = Tree::kW / 2.0, kScreenH = Tree::kH / 2.0;

struct Screen {
    Group* view = nullptr;
    Rect* background = nullptr;
    Text* title = nullptr;
};

// A screen of every kind of object: a background (of the given opacity), a
// gradient card, a text, a see-through dot over the card, a line, a polygon, a
// picture, a tinted icon and a faded group of two overlapping boxes; and, when
// asked, a band past its right side whose edge falls inside a pixel.
Screen makeScreen(Tree& t, double backgroundAlpha, Color tone, bool softEdge = false) {
    Screen s;
    s.view = t.display.newGroup(nullptr);
    s.view->drawAsLayer = true;
    s.background = t.display.newRect(s.view, 0, 0, kScreenW, kScreenH);
    s.background->anchorX = s.background->anchorY = 0;
    s.background->setFillColor({tone.r, tone.g, tone.b, backgroundAlpha});
    if (softEdge) {
        Rect* band = t.display.newRect(s.view, 58, 0, 2.75, kScreenH);
        band->anchorX = band->anchorY = 0;
        band->setFillColor({0.3, 0.3, 0.3, 1});
    }
    RoundedRect* card = t.display.newRoundedRect(s.view, 30, 30, 50, 30, 6);
    card->setFillGradient({0.9, 0.5, 0.2, 1}, {0.2, 0.4, 0.9, 1});
    card->strokeWidth = 1;
    card->setStrokeColor({0.1, 0.1, 0.1, 1});
    TextOptions o;
    o.text = "Citadelle du nord";
    o.fontSize = 9;
    o.width = 50;
    o.x = 30;
    o.y = 70;
    s.title = t.display.newText(s.view, o);
    s.title->setFillColor({0.1, 0.1, 0.2, 1});
    t.display.newCircle(s.view, 50, 30, 8)->setFillColor({1, 0, 0, 0.5});
    Line* l = t.display.newLine(s.view, {{2, 90}, {58, 84}, {40, 98}});
    l->strokeWidth = 1.5;
    l->setStrokeColor({0, 0.5, 0, 0.8});
    Polygon* p = t.display.newPolygon(s.view, 12, 12, {{0, 0}, {14, 3}, {4, 12}});
    p->setFillColor({0.3, 0.2, 0.7, 0.9});
    if (Image* photo = t.display.newImage(s.view, "photo.png", BaseDir::Resource)) {
        photo->x = 45;
        photo->y = 88;
        photo->xScale = photo->yScale = 0.6;
    }
    if (Image* icon = t.display.newImageRect(s.view, "icon.png", BaseDir::Resource, 8, 8)) {
        icon->x = 8;
        icon->y = 50;
        icon->tint = {0.2, 0.6, 0.9, 1};
    }
    Group* faded = t.display.newGroup(s.view);
    faded->alpha = 0.5;
    t.display.newRect(faded, 15, 35, 10, 10)->setFillColor({0, 0, 1, 1});
    t.display.newRect(faded, 19, 39, 10, 10)->setFillColor({0, 1, 0, 1});
    return s;
}

void writePictures(Tree& t) {
    rendertest::writeSolidPng(t.dir.file("photo.png"), 37, 23, {0.1, 0.6, 0.3, 1});
    rendertest::writeSolidPng(t.dir.file("icon.png"), 16, 16, {1, 1, 1, 1});
}

// Where the slide stands at step of steps: eased, on whole device pixels.
double slideOffset(int step, int steps) {
    const double k = 1 - std::pow(1 - static_cast<double>(step) / steps, 2);
    return std::round(kScreenW * k * 2) / 2;
}

}  // namespace

// The old screen leaves to the left as the new one comes in from the right, as a
// scene slide does. Opaque screens are placed from their layers, drawn object by
// object only where a soft edge blends with what lies beneath; see-through ones
// blend what is beneath otherwise all over and are drawn object by object; faded
// ones are placed from their layers again.
TEST(LayerCache, ASlideFrameFromLayersIsTheFrameDrawnFromScratch) {
    struct Case {
        const char* name;
        double backgroundAlpha;
        double viewAlpha;
        bool softEdge;
        bool placed;
    };
    const Case cases[] = {
        {"opaque screens", 1, 1, false, true},
        {"opaque screens with a soft edge past them, drawn there object by object", 1, 1, true, true},
        {"see-through screens", 0.5, 1, false, false},
        {"faded see-through screens", 0.5, 0.7, false, true},
        {"faded screens with a soft edge", 1, 0.7, true, true},
    };
    constexpr int kSteps = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        writePictures(t);
        Screen old = makeScreen(t, c.backgroundAlpha, {0.95, 0.9, 0.8, 1}, c.softEdge);
        Screen next = makeScreen(t, c.backgroundAlpha, {0.8, 0.9, 0.95, 1}, c.softEdge);
        old.view->alpha = next.view->alpha = c.viewAlpha;
        next.view->x = kScreenW;
        ASSERT_TRUE(t.updateMatchesScratch(0, 0));
        for (int step = 1; step <= kSteps; ++step) {
            const double shift = slideOffset(step, kSteps);
            old.view->x = -shift;
            next.view->x = kScreenW - shift;
            ASSERT_TRUE(t.updateMatchesScratch(0, 0)) << "step " << step;
            if (step < kSteps) {
                EXPECT_EQ(t.retained.layers().placed(*old.view) != nullptr, c.placed) << "step " << step;
                EXPECT_EQ(t.retained.layers().placed(*next.view) != nullptr, c.placed) << "step " << step;
                // The old screen's soft edge is on the frame all along; faded, the
                // layer is blended as a whole and nothing in it depends on what lies beneath.
                if (const LayerCache::Placement* p = t.retained.layers().placed(*old.view)) {
                    EXPECT_EQ(p->drawnDirectly.empty(), !c.softEdge || c.viewAlpha < 1) << "step " << step;
                }
            }
        }
        // Between whole pixels the screens are drawn object by object.
        next.view->x = 10.25;
        ASSERT_TRUE(t.updateMatchesScratch(0, 0));
        EXPECT_EQ(t.retained.layers().placed(*next.view), nullptr);
    }
}

// While the screens slide, a new title, a recoloured background, an object added
// and one gone inside the new screen each show in the very next frame.
TEST(LayerCache, AChangeInsideASlidingScreenShowsAtOnce) {
    Tree t;
    writePictures(t);
    Screen old = makeScreen(t, 1, {0.95, 0.9, 0.8, 1});
    Screen next = makeScreen(t, 1, {0.8, 0.9, 0.95, 1});
    next.view->x = kScreenW;
    ASSERT_TRUE(t.updateMatchesScratch(0, 0));
    Rect* badge = nullptr;
    const std::string changes[] = {"title", "background", "added", "removed"};
    int step = 0;
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        ++step;
        const double shift = slideOffset(step, 8);
        old.view->x = -shift;
        next.view->x = kScreenW - shift;
        ASSERT_TRUE(t.updateMatchesScratch(0, 0));
        ASSERT_NE(t.retained.layers().placed(*next.view), nullptr);

        if (change == "title") next.title->setText("Port");
        if (change == "background") next.background->setFillColor({0.2, 0.2, 0.2, 1});
        if (change == "added") {
            badge = t.display.newRect(next.view, 3, 60, 4, 4);
            badge->setFillColor({1, 0, 1, 1});
        }
        if (change == "removed") badge->removeSelf();
        const Frame& shown = t.retained.update(t.stage, Tree::kW, Tree::kH, 2, Tree::kBackground);
        t.fresh.render(t.stage, t.scratch, 2, Tree::kBackground);
        EXPECT_EQ(compareFrames(shown, t.scratch, 0).maxChannelDiff, 0);
        EXPECT_NE(t.retained.layers().placed(*next.view), nullptr) << "the layer is brought up to date, not dropped";
        // Pixels of the new screen's background, clear of its objects: one, and where the badge goes.
        const int x = static_cast<int>(std::lround((next.view->x + 3) * 2));
        const uint32_t px = shown.pixel(x, 2 * 80);
        if (change == "background" || change == "added" || change == "removed") {
            EXPECT_TRUE(rendertest::near(px, 51, 51, 51, 1)) << rendertest::describe(px);
        }
        if (change == "added") {
            const uint32_t on = shown.pixel(x, 2 * 60);
            EXPECT_TRUE(rendertest::near(on, 255, 0, 255, 1)) << rendertest::describe(on);
        }
        if (change == "removed") {
            const uint32_t gone = shown.pixel(x, 2 * 60);
            EXPECT_TRUE(rendertest::near(gone, 51, 51, 51, 1)) << rendertest::describe(gone);
        }
    }
}

// Layers live while their groups are marked and drawn: unmarked at the end of the
// slide, or gone, a group's layer is let go; a group too large for the budget is
// drawn object by object.
TEST(LayerCache, LayersGoWithTheirMarkOrTheirGroupAndStayWithinTheBudget) {
    Tree t;
    writePictures(t);
    Screen old = makeScreen(t, 1, {0.95, 0.9, 0.8, 1});
    Screen next = makeScreen(t, 1, {0.8, 0.9, 0.95, 1});
    old.view->x = -10;
    next.view->x = kScreenW - 10;
    ASSERT_TRUE(t.updateMatchesScratch(0, 0));
    EXPECT_EQ(t.retained.layers().size(), 2u);
    EXPECT_GE(t.retained.layers().bytes(), 2u * Tree::kW * Tree::kH * 4);
    EXPECT_LE(t.retained.layers().bytes(),
              static_cast<size_t>(Renderer::kLayerBudgetFrames * Tree::kW * Tree::kH * 4));

    old.view->removeSelf();
    ASSERT_TRUE(t.updateMatchesScratch(0, 0));
    EXPECT_EQ(t.retained.layers().size(), 1u);

    next.view->x = 0;
    next.view->drawAsLayer = false;
    ASSERT_TRUE(t.updateMatchesScratch(0, 0));
    EXPECT_EQ(t.retained.layers().size(), 0u);
    EXPECT_EQ(t.retained.layers().bytes(), 0u);

    // Three screens side by side in one group: more than the budget holds.
    next.view->drawAsLayer = true;
    Rect* wide = t.display.newRect(next.view, -kScreenW, 0, 3 * kScreenW, kScreenH);
    wide->anchorX = wide->anchorY = 0;
    wide->setFillColor({0.5, 0.5, 0.5, 1});
    next.view->toBack(wide);
    next.view->x = 3;
    ASSERT_TRUE(t.updateMatchesScratch(0, 0));
    EXPECT_EQ(t.retained.layers().placed(*next.view), nullptr);
    EXPECT_EQ(t.retained.layers().bytes(), 0u);
}

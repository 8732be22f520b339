/*
 * Builds small stages by hand, draws them through a renderer and checks the pixels that come out.
 * A test adds objects to a scene, draws, then reads single pixels or the box of everything that is
 * not white. Positions are given in content units and pixels are counted at scale 2, so content
 * 5..15 fills pixels 10..29. The later tests compare two frames drawn in different ways, or count
 * the cached masks. A scene draws into one frame over and over, so what a test needs from an
 * earlier drawing has to be read before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "RenderFixtures.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"
#include "platform/display/Text.h"
#include "platform/render/Renderer.h"

using namespace platform;
using rendertest::describe;
using rendertest::near;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A 50 x 50 stage drawn at pixel scale 2 on white.
struct Scene {
    Stage stage{50, 50};
    Renderer renderer;
    Frame frame{100, 100};

    // The parent takes over the object, and the raw pointer handed back lets the test go on
    // changing it. Without a parent the object goes into the stage's scene layer.
    template <class T>
    T* add(std::unique_ptr<T> obj, Group* parent = nullptr) {
        return (parent ? parent : &stage.sceneLayer())->insert(std::move(obj));
    }
    // With the default anchor x and y are the middle of the rect: 20 x 10 at (10, 10) covers 0..20
    // x 5..15.
    Rect* rect(double x, double y, double w, double h, Color c, Group* parent = nullptr) {
        auto r = std::make_unique<Rect>(w, h);
        r->x = x;
        r->y = y;
        r->setFillColor(c);
        return add(std::move(r), parent);
    }
    // Hands back the scene's own frame, not a copy: a reference kept from an earlier call shows
    // the newest drawing.
    const Frame& draw(double scale = 2) {
        renderer.render(stage, frame, scale, kWhite);
        return frame;
    }
};

// The pixel box (inclusive) of every pixel that is not the white background.
struct Ink {
    // The minimums start huge and the maximums at -1, so the first inked pixel sets all four. On a
    // blank frame xMax stays -1, which is what any() looks at.
    int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;
    bool any() const { return xMax >= 0; }
};

Ink inkOf(const Frame& f) {
    Ink ink;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // With tolerance 0 a faint antialiased edge counts as ink too, so a shape off the
            // pixel grid gives a wider box. Alpha is not compared.
            if (near(f.pixel(x, y), 255, 255, 255, 0)) continue;
            ink.xMin = std::min(ink.xMin, x);
            ink.yMin = std::min(ink.yMin, y);
            ink.xMax = std::max(ink.xMax, x);
            ink.yMax = std::max(ink.yMax, y);
        }
    }
    return ink;
}

// The bounds are inclusive: content 0..20 at scale 2 ends at pixel 39, not 40. A blank frame fails
// here and leaves the helper early, but the calling test goes on.
void expectInk(const Frame& f, int xMin, int yMin, int xMax, int yMax) {
    Ink ink = inkOf(f);
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(ink.xMin, xMin);
    EXPECT_EQ(ink.yMin, yMin);
    EXPECT_EQ(ink.xMax, xMax);
    EXPECT_EQ(ink.yMax, yMax);
}

}  // namespace

TEST(Renderer, RectLandsOnItsPixelsAtPixelScale2) {
    Scene s;
    s.rect(10, 10, 20, 10, kRed);  // centred: content 0..20 x 5..15
    const Frame& f = s.draw();
    expectInk(f, 0, 10, 39, 29);
    EXPECT_TRUE(near(f.pixel(0, 10), 255, 0, 0, 0)) << describe(f.pixel(0, 10));
    EXPECT_TRUE(near(f.pixel(39, 29), 255, 0, 0, 0)) << describe(f.pixel(39, 29));
    // near() compares colour channels only, so opacity is checked apart, on a corner that no
    // object covers.
    EXPECT_EQ(rendertest::alphaOf(f.pixel(99, 99)), 255);
}

TEST(Renderer, AnchorsAndRotationPlaceShapes) {
    Scene s;
    Rect* r = s.rect(10, 10, 20, 10, kRed);
    r->anchorX = r->anchorY = 0;
    r->rotation = 90;  // clockwise about its top-left corner: covers x 0..10, y 10..30
    expectInk(s.draw(), 0, 20, 19, 59);

    r->rotation = 0;
    r->anchorX = r->anchorY = 1;  // bottom-right corner at (10, 10): covers x -10..10, y 0..10
    // The part left of x = 0 falls off the frame, so only content 0..10 x 0..10 is left: pixels
    // 0..19 both ways.
    expectInk(s.draw(), 0, 0, 19, 19);

    // A group's transform applies to its children: moved and scaled by 2.
    r->anchorX = r->anchorY = 0;
    r->x = r->y = 0;
    auto g = std::make_unique<Group>();
    g->x = 20;
    g->y = 30;
    g->xScale = g->yScale = 0.5;
    Group* group = s.add(std::move(g));
    group->insertExisting(r);
    // The rect sits at the group's origin and is halved to 10 x 5, so it covers content 20..30 x
    // 30..35, pixels 40..59 x 60..69. Ink left at its former place in the scene layer would
    // stretch the box.
    expectInk(s.draw(), 40, 60, 59, 69);
}

TEST(Renderer, ContainersClipAndHiddenObjectsDrawNothing) {
    Scene s;
    auto c = std::make_unique<Container>(20, 20);
    c->x = 25;
    c->y = 25;  // clip box content 15..35
    Container* box = s.add(std::move(c));
    // Larger than the clip on all sides, so the ink takes the shape of the clip itself.
    s.rect(0, 0, 200, 200, kRed, box);
    // Both small rects stand clear of the clip box, at pixels 6..13 and 86..93. If either were
    // drawn, the ink would reach beyond 30..69.
    s.rect(5, 5, 4, 4, kBlue)->isVisible = false;
    s.rect(45, 45, 4, 4, kBlue)->alpha = 0;
    const Frame& f = s.draw();
    expectInk(f, 30, 30, 69, 69);

    // The clip turns with its container.
    box->rotation = 45;
    // f refers to the scene's frame, so the pixel checks below read this second drawing.
    Ink ink = inkOf(s.draw());
    EXPECT_TRUE(near(f.pixel(50, 50), 255, 0, 0, 0));
    // Pixel (32, 32) is 18 + 18 = 36 from the centre along the axes, while the turned square
    // reaches only about 28, so it must be white.
    EXPECT_TRUE(near(f.pixel(32, 32), 255, 255, 255, 0)) << "a corner of the unrotated clip is outside";
    EXPECT_GT(ink.xMax - ink.xMin, 52);  // the diagonal: 40 * sqrt(2) pixels wide
}

TEST(Renderer, GroupAlphaFadesOverlappingChildrenAsOne) {
    Scene s;
    auto g = std::make_unique<Group>();
    g->alpha = 0.5;
    Group* group = s.add(std::move(g));
    s.rect(15, 25, 20, 20, kRed, group);  // content 5..25
    s.rect(25, 25, 20, 20, kRed, group);  // content 15..35: overlap 15..25
    const Frame& f = s.draw();
    // Pixel 15 is content 7.5, in the first rect only; pixel 40 is content 20, in both. The values
    // are copied, so later drawings leave them alone.
    uint32_t alone = f.pixel(15, 50), overlap = f.pixel(40, 50);
    EXPECT_TRUE(near(alone, 255, 128, 128, 1)) << describe(alone);
    EXPECT_EQ(alone, overlap) << describe(overlap);

    // Children faded one by one do show through each other.
    group->alpha = 1;
    group->child(0)->alpha = 0.5;
    group->child(1)->alpha = 0.5;
    s.draw();
    EXPECT_TRUE(near(f.pixel(15, 50), 255, 128, 128, 1));
    // Two half-opaque reds one over the other take green and blue from 255 to 128, then to 64.
    EXPECT_TRUE(near(f.pixel(40, 50), 255, 64, 64, 1)) << describe(f.pixel(40, 50));

    // Alpha passes down nested groups: a single child at alpha 0.5 inside a group at 0.5.
    group->alpha = 0.5;
    group->child(0)->removeSelf();
    s.draw();
    // The child that stays covers content 15..35, so pixel 40 is still inside it. Its alpha is 0.5
    // * 0.5 = 0.25, which leaves three quarters of the white: 191.
    EXPECT_TRUE(near(f.pixel(40, 50), 255, 191, 191, 1)) << describe(f.pixel(40, 50));
}

TEST(Renderer, GradientRunsFromLeftColourToRightColour) {
    Scene s;
    Rect* r = s.rect(25, 25, 40, 10, kRed);
    r->setFillGradient(kRed, kBlue);
    r->rotation = 0;
    const Frame& f = s.draw();
    // The rect spans pixels 10..89, so these are its first and last columns. Pixel centres lie
    // half a pixel inside the ends, hence nearly pure colours instead of exact ones.
    EXPECT_TRUE(near(f.pixel(10, 50), 252, 0, 3, 3)) << describe(f.pixel(10, 50));
    EXPECT_TRUE(near(f.pixel(89, 50), 3, 0, 252, 3)) << describe(f.pixel(89, 50));
    EXPECT_TRUE(near(f.pixel(50, 50), 128, 0, 128, 3)) << describe(f.pixel(50, 50));
}

TEST(Renderer, DrawsRoundedRectsCirclesLinesAndPolygons) {
    Scene s;
    auto rr = std::make_unique<RoundedRect>(20, 20, 8);
    rr->x = rr->y = 12;  // content 2..22
    rr->setFillColor(kRed);
    rr->strokeWidth = 2;
    rr->setStrokeColor(kBlue);
    s.add(std::move(rr));
    auto circle = std::make_unique<Circle>(8);
    circle->x = 38;
    circle->y = 12;
    circle->setFillColor(kRed);
    s.add(std::move(circle));
    auto line = std::make_unique<Line>(std::vector<Point>{{2, 40}, {48, 40}});
    line->strokeWidth = 2;
    line->setStrokeColor(kBlue);
    s.add(std::move(line));
    auto triangle = std::make_unique<Polygon>(std::vector<Point>{{0, 0}, {10, 0}, {0, 10}});
    triangle->x = 25;
    triangle->y = 25;  // box content 20..30, right angle top-left
    triangle->setFillColor(kRed);
    s.add(std::move(triangle));
    const Frame& f = s.draw();

    EXPECT_TRUE(near(f.pixel(24, 24), 255, 0, 0)) << "rounded rect centre";
    // Pixel (5, 5) is about content (2.75, 2.75), some 10.3 from the corner's centre at (10, 10).
    // The radius of 8 plus half the stroke reaches only 9.
    EXPECT_TRUE(near(f.pixel(5, 5), 255, 255, 255)) << "rounded corner left empty";
    EXPECT_TRUE(near(f.pixel(24, 4), 0, 0, 255, 8)) << "stroke on the top edge: " << describe(f.pixel(24, 4));
    EXPECT_TRUE(near(f.pixel(76, 24), 255, 0, 0)) << "circle centre";
    EXPECT_TRUE(near(f.pixel(62, 10), 255, 255, 255)) << "outside the circle, inside its box";
    EXPECT_TRUE(near(f.pixel(50, 80), 0, 0, 255)) << "line";
    // The line is 2 thick around y = 40, so it fills rows 78..81 and row 84 is clear of it.
    EXPECT_TRUE(near(f.pixel(50, 84), 255, 255, 255)) << "beside the line";
    EXPECT_TRUE(near(f.pixel(42, 42), 255, 0, 0)) << "triangle's right angle";
    EXPECT_TRUE(near(f.pixel(57, 57), 255, 255, 255)) << "beyond the hypotenuse";
}

TEST(Renderer, TextInksInsideItsBoxAtItsAlignment) {
    Scene s;
    // The frame must grow along with the stage: 200 x 50 content units at scale 2 need 400 x 100
    // pixels.
    s.frame = Frame(400, 100);
    s.stage.setContentSize(200, 50);
    auto engine = std::make_unique<PangoTextEngine>();
    TextOptions opts;
    opts.text = "Valdoria";
    opts.fontSize = 20;
    opts.width = 160;
    opts.align = TextAlign::Right;
    opts.x = 100;
    opts.y = 25;  // box content 20..180 wide
    Text* text = s.add(std::make_unique<Text>(engine.get(), opts));
    text->setFillColor({0, 0, 0, 1});
    const Frame& f = s.draw();
    Ink ink = inkOf(f);
    ASSERT_TRUE(ink.any());
    Bounds box = text->contentBounds();
    EXPECT_GE(ink.xMin, box.xMin * 2);
    EXPECT_LE(ink.xMax, box.xMax * 2);
    EXPECT_GE(ink.yMin, box.yMin * 2);
    EXPECT_LE(ink.yMax, box.yMax * 2);
    EXPECT_GT(ink.xMax, box.xMax * 2 - 8) << "right-aligned ink ends at the right edge";
    // Halved to get back to content units, in which measured() gives its width.
    double inkWidth = (ink.xMax - ink.xMin) / 2.0;
    EXPECT_NEAR(inkWidth, text->measured().width, 4);

    // Without a wrap width the box is the measured text, anchored at its centre.
    opts.width = 0;
    opts.align = TextAlign::Left;
    // Taken out first, or its ink would be counted with that of the new text.
    text->removeSelf();
    Text* free = s.add(std::make_unique<Text>(engine.get(), opts));
    free->setFillColor({0, 0, 0, 1});
    Ink centred = inkOf(s.draw());
    // The middle of the ink is half the sum of its ends, and halving again for the pixel scale
    // gives content units: hence 4.
    EXPECT_NEAR((centred.xMin + centred.xMax) / 4.0, 100, 2);
}

TEST(Renderer, SameTreeGivesTheSamePixels) {
    // Each scene has a renderer of its own, so nothing cached while drawing one can help the
    // other.
    Scene a, b;
    for (Scene* s : {&a, &b}) {
        s->rect(20, 20, 17, 9, kRed)->rotation = 33;
        TextOptions opts;
        opts.text = "Fontaine du Lion";
        opts.width = 40;
        opts.x = 25;
        opts.y = 35;
        s->add(std::make_unique<Text>(&s->renderer.textEngine(), opts))->setFillColor(kBlue);
    }
    FrameDiff d = compareFrames(a.draw(), b.draw(), 0);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.maxChannelDiff, 0);
}

TEST(Renderer, CachedMasksMatchDirectDrawing) {
    // A full turn leaves the picture as it is but makes the transform a rotation,
    // which the mask cache declines: the same object is then drawn directly.
    struct Case {
        const char* what;
        std::function<DisplayObject*(Scene&)> make;
        // On a 100 x 100 frame 0.001 allows 10 pixels and 0.01 allows 100.
        double tolerance;  // share of pixels allowed to differ
    };
    auto styled = [](auto shape) {
        shape->setFillGradient(kRed, kBlue);
        shape->strokeWidth = 1.5;
        shape->setStrokeColor({0, 0.5, 0, 0.8});
        return shape;
    };
    const std::vector<Case> cases = {
        {"rounded rect", [&](Scene& s) { return s.add(styled(std::make_unique<RoundedRect>(30.3, 17, 6))); }, 0.001},
        {"circle", [&](Scene& s) { return s.add(styled(std::make_unique<Circle>(11.7))); }, 0.001},
        {"text",
         [](Scene& s) {
             TextOptions opts;
             opts.text = "Musée de la Marine, quai des Pêcheurs";
             opts.width = 44;
             opts.fontSize = 9;
             auto t = std::make_unique<Text>(&s.renderer.textEngine(), opts);
             t->setFillColor({0.1, 0.1, 0.3, 1});
             return s.add(std::move(t));
         },
         0.01},
    };
    for (const auto& c : cases) {
        // At scale 2 these fall on pixels 50, 50.6 and 49.62, so masks are tried on and between
        // whole pixels.
        for (double x : {25.0, 25.3, 24.81}) {
            Scene masked, direct;
            for (Scene* s : {&masked, &direct}) {
                auto g = std::make_unique<Group>();
                g->alpha = 0.7;  // drawn inside an offscreen group as well
                Group* group = s->add(std::move(g));
                s->rect(5, 5, 6, 6, kBlue, group);
                DisplayObject* obj = c.make(*s);
                group->insertExisting(obj);
                obj->x = x;
                obj->y = 25.2;
                obj->xScale = -1.2;  // mirrored and stretched, still axis-aligned
                if (s == &direct) obj->rotation = 360;
            }
            FrameDiff d = compareFrames(masked.draw(), direct.draw(), 24);
            EXPECT_LE(d.differingShare, c.tolerance) << c.what << " at x=" << x << ", max " << d.maxChannelDiff;
            EXPECT_TRUE(inkOf(masked.frame).any());
            // Without a mask both scenes would have been drawn directly and their likeness would
            // prove nothing.
            EXPECT_GT(masked.renderer.masks().size(), 0u) << c.what;
        }
    }
}

TEST(Renderer, RedrawingReusesCachedMasks) {
    Scene s;
    auto c = std::make_unique<Circle>(8);
    c->x = c->y = 20;
    Circle* circle = s.add(std::move(c));
    s.draw();
    size_t masks = s.renderer.masks().size();
    EXPECT_EQ(masks, 1u);
    circle->alpha = 0.5;
    circle->setFillColor(kBlue);
    s.draw();
    EXPECT_EQ(s.renderer.masks().size(), masks) << "colour and alpha reuse the mask";
    EXPECT_TRUE(near(s.frame.pixel(40, 40), 128, 128, 255, 1)) << describe(s.frame.pixel(40, 40));
    circle->radius = 9;
    s.draw();
    // One more, not one instead: the mask for radius 8 is still held after the change.
    EXPECT_EQ(s.renderer.masks().size(), masks + 1) << "a new size is a new mask";
}

// Objects wholly outside the clip are skipped; one whose box lies outside but whose
// stroke reaches in is still drawn, so skipping never changes a pixel.
TEST(Renderer, ObjectsOutsideTheClipAreSkippedButAStrokeThatReachesInIsDrawn) {
    Scene s;
    for (int i = 0; i < 50; ++i) s.rect(100 + i * 10, 100, 5, 5, kBlue);  // far off the frame
    // The stroke runs 3 units to either side of the edge at x = -2, so it ends at x = 1, within
    // the first pixel columns. The white fill could not show on the white background anyway.
    Rect* edge = s.rect(-5, 25, 6, 6, kWhite);  // box ends at x = -2: only its stroke enters
    edge->strokeWidth = 6;
    edge->setStrokeColor(kRed);
    const Frame& f = s.draw();
    Ink ink = inkOf(f);
    ASSERT_TRUE(ink.any()) << "the stroke that reaches into the frame is drawn";
    EXPECT_EQ(ink.xMin, 0);
    EXPECT_LE(ink.xMax, 4);
}

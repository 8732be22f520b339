// The retained path: a frame brought up to date by redrawing only what changed
// must equal the frame drawn from scratch, pixel for pixel, whatever changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "platform/display/Display.h"
#include "platform/render/CairoImageLoader.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr int kW = rendertest::RetainedTree::kW, kH = rendertest::RetainedTree::kH;
using Tree = rendertest::RetainedTree;

// Adds up the pixel areas of the boxes redrawn by the renderer's latest update, so it must be read
// before the next one. Boxes that overlap would be counted twice, and an empty list gives 0.
long damagedArea(const Renderer& r) {
    long area = 0;
    for (const auto& b : r.lastDamage()) area += b.area();
    return area;
}

}  // namespace

TEST(RetainedRenderer, RedrawsOnlyWhatChanged) {
    Tree t;
    // Centred on the stage and just as large, 60 x 100, so recolouring it later has to damage the
    // full 120 x 200 frame.
    Rect* back = t.display.newRect(nullptr, 30, 50, 60, 100);
    back->setFillColor({0.2, 0.3, 0.4, 1});
    Rect* box = t.display.newRect(nullptr, 10, 10, 6, 6);
    box->setFillColor({1, 0, 0, 1});
    ASSERT_TRUE(t.updateMatchesScratch());
    EXPECT_EQ(damagedArea(t.retained), long{kW} * kH) << "the first frame is drawn whole";

    // The comparison frame comes from a second renderer, so drawing it leaves the damage list of
    // the retained one as the update set it.
    ASSERT_TRUE(t.updateMatchesScratch());
    EXPECT_TRUE(t.retained.lastDamage().empty()) << "an unchanged tree draws nothing";

    box->x = 14;  // pixels 14..26 then 22..34, with a few of slack around each
    ASSERT_TRUE(t.updateMatchesScratch());
    EXPECT_GT(damagedArea(t.retained), 0);
    // Old and new place together span pixels 14..34, 20 wide and 12 high. Three pixels of slack on
    // each side make 26 x 18.
    EXPECT_LE(damagedArea(t.retained), 26L * 18) << "only the box's old and new place";

    back->setFillColor({0.3, 0.3, 0.4, 1});
    ASSERT_TRUE(t.updateMatchesScratch());
    EXPECT_EQ(damagedArea(t.retained), long{kW} * kH);
}

// Random edits of a tree with every kind of object, groups faded offscreen, clipping
// and rotated containers, reordering and removal: after each, the kept frame equals
// the one drawn from scratch.
TEST(RetainedRenderer, AnyChangeGivesTheFrameDrawnFromScratch) {
    Tree t;
    rendertest::writeSolidPng(t.dir.file("photo.png"), 37, 23, {0.1, 0.6, 0.3, 1});
    const Color white{1, 1, 1, 1};
    rendertest::writeSolidPng(t.dir.file("icon.png"), 16, 16, white);
    // The fixed seed makes a failing step come back on the next run. Each draw depends on those
    // before it, so adding or removing one anywhere changes all the edits that follow.
    std::mt19937 rng(17);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // Gives an index from 0 to n - 1; n must not be zero.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    // Alpha stays at 0.3 or more: objects remain visible, yet mostly let what lies beneath show
    // through, so a wrong redraw below them is seen too.
    auto colour = [&] { return Color{uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0.3, 1)}; };

    Group* faded = t.display.newGroup(nullptr);
    faded->alpha = 0.6;
    Container* clip = t.display.newContainer(nullptr, 30, 40);
    clip->x = 30;
    clip->y = 60;
    // These three are not among the objects the steps pick from, so they are not removed or moved
    // to another parent, and the pointers hold for the whole test.
    std::vector<Group*> parents{&t.stage.sceneLayer(), faded, clip};
    const std::vector<std::string> words{"Port", "Citadelle du nord", "Marché couvert, quai des Pêcheurs"};

    auto addOne = [&]() -> DisplayObject* {
        Group* into = parents[pick(parents.size())];
        // Reaches 5 units past the 60 x 100 stage on each side, so some objects are cut by the
        // frame's edge.
        double x = uniform(-5, 65), y = uniform(-5, 105);
        switch (pick(8)) {
            case 0: {
                Rect* r = t.display.newRect(into, x, y, uniform(2, 30), uniform(2, 20));
                r->setFillColor(colour());
                if (pick(2)) {
                    r->strokeWidth = uniform(0.5, 3);
                    r->setStrokeColor(colour());
                }
                return r;
            }
            case 1: {
                RoundedRect* r = t.display.newRoundedRect(into, x, y, uniform(4, 30), uniform(4, 20), uniform(0, 6));
                r->setFillGradient(colour(), colour());
                return r;
            }
            case 2: {
                Circle* c = t.display.newCircle(into, x, y, uniform(1, 10));
                c->setFillColor(colour());
                return c;
            }
            case 3: {
                TextOptions o;
                o.text = words[pick(words.size())];
                o.fontSize = uniform(6, 14);
                // Half the texts wrap at a random width; 0 leaves the text unwrapped in a box of
                // its measured size.
                o.width = pick(2) ? uniform(20, 50) : 0;
                o.x = x;
                o.y = y;
                Text* txt = t.display.newText(into, o);
                txt->setFillColor(colour());
                return txt;
            }
            case 4: {
                Image* img = t.display.newImage(into, "photo.png", BaseDir::Resource);
                if (img) {
                    img->x = x;
                    img->y = y;
                    img->xScale = uniform(0.3, 1.5);
                    img->yScale = uniform(0.3, 1.5);
                }
                return img;
            }
            case 5: {
                Polygon* p = t.display.newPolygon(into, x, y, {{0, 0}, {uniform(5, 20), 2}, {3, uniform(5, 20)}});
                p->setFillColor(colour());
                p->strokeWidth = uniform(0, 2);
                p->setStrokeColor(colour());
                return p;
            }
            case 6: {
                // A line is placed by its points, which are therefore given around (x, y) in the
                // parent's coordinates.
                Line* l = t.display.newLine(into, {{x, y}, {x + uniform(-20, 20), y + uniform(-20, 20)}, {x, y + 10}});
                l->strokeWidth = uniform(0.5, 4);
                l->setStrokeColor(colour());
                return l;
            }
            default: {
                Image* img = t.display.newImageRect(into, "icon.png", BaseDir::Resource, uniform(5, 12), uniform(5, 12));
                if (img) {
                    img->x = x;
                    img->y = y;
                    img->tint = colour();
                }
                return img;
            }
        }
    };
    // Plain pointers to objects that their parents own, so an entry has to be replaced once its
    // object is removed.
    std::vector<DisplayObject*> objects;
    for (int i = 0; i < 40; ++i) objects.push_back(addOne());
    // The first update draws the whole frame; from here on the kept frame is only patched.
    ASSERT_TRUE(t.updateMatchesScratch());

    // One edit a step, all on the same tree and the same kept frame. A spot missed by one update
    // stays wrong there until something redraws it, so comparing after each step ties a fault to
    // its edit.
    for (int step = 0; step < 150; ++step) {
        DisplayObject* o = objects[pick(objects.size())];
        std::string what;
        switch (pick(10)) {
            case 0:
                what = "move";
                o->x += uniform(-8, 8);
                o->y += uniform(-8, 8);
                break;
            case 1:
                what = "recolour";
                if (o->kind() == ObjectKind::Text) static_cast<Text*>(o)->setFillColor(colour());
                if (o->kind() == ObjectKind::Image) static_cast<Image*>(o)->tint = colour();
                // What is neither text nor image is cast to Shape unchecked. That holds for the
                // kinds addOne makes; a group in the list would break it.
                if (o->kind() != ObjectKind::Text && o->kind() != ObjectKind::Image) {
                    static_cast<Shape*>(o)->setFillColor(colour());
                    static_cast<Shape*>(o)->setStrokeColor(colour());
                }
                break;
            case 2:
                what = "show or hide";
                o->isVisible = !o->isVisible;
                break;
            case 3:
                what = "to front or back";
                if (pick(2)) {
                    o->parent()->toFront(o);
                } else {
                    o->parent()->toBack(o);
                }
                break;
            case 4:
                what = "another parent";
                // The parent drawn may be the one the object already has, in which case the step
                // only changes the order.
                parents[pick(parents.size())]->insertExisting(pick(3), o);
                break;
            case 5: {
                what = "remove and add";
                // The slot is looked up before the removal, and addOne does not touch the list, so
                // the iterator still holds when the new object is stored through it.
                auto at = std::find(objects.begin(), objects.end(), o);
                o->removeSelf();
                *at = addOne();
                break;
            }
            case 6:
                what = "rotate and scale";
                o->rotation = uniform(0, 360);
                o->xScale = uniform(0.5, 1.5);
                break;
            case 7:
                what = "text";
                // Only texts get new words, but the new alpha goes to whatever object was picked,
                // so the step changes something for the other kinds as well.
                if (o->kind() == ObjectKind::Text) static_cast<Text*>(o)->setText(words[pick(words.size())]);
                o->alpha = uniform(0, 1);
                break;
            case 8:
                what = "group fade";
                // One time in three the group goes back to exactly 1, so the steps cross between a
                // faded and a fully opaque group in both directions.
                faded->alpha = pick(3) ? uniform(0.2, 1) : 1;
                break;
            default:
                what = "clip moves";
                clip->x += uniform(-4, 4);
                // Upright three times in four, otherwise turned by up to 30 degrees, so both
                // straight and slanted clips get redrawn.
                clip->rotation = pick(4) ? 0 : uniform(0, 30);
                break;
        }
        // Stops at the first mismatch, since later steps would go on from a frame that is already
        // wrong.
        ASSERT_TRUE(t.updateMatchesScratch()) << "step " << step << ": " << what;
    }
}

TEST(RetainedRenderer, ANewSizeScaleOrBackgroundDrawsItAll) {
    Tree t;
    t.display.newRect(nullptr, 20, 20, 10, 10)->setFillColor({0, 0, 1, 1});
    t.retained.update(t.stage, kW, kH, 2, kWhite);
    // Only the background differs from the call before, yet it shows wherever no object covers it,
    // so the whole frame counts as damaged.
    t.retained.update(t.stage, kW, kH, 2, {0, 0, 0, 1});
    EXPECT_EQ(damagedArea(t.retained), long{kW} * kH);
    const Frame& small = t.retained.update(t.stage, kW / 2, kH / 2, 1, {0, 0, 0, 1});
    EXPECT_EQ(small.width, kW / 2);
    // Half the width and half the height make a quarter of the area: 60 x 100 = 6000 pixels.
    EXPECT_EQ(damagedArea(t.retained), long{kW} * kH / 4);
    // At scale 1 content units and pixels are the same, so (20, 20) is the middle of the blue
    // rect.
    EXPECT_TRUE(rendertest::near(small.pixel(20, 20), 0, 0, 255, 0));
}

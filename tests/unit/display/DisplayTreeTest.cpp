// The display tree without drawing: ownership and order, transforms, hit
// testing, touch focus and taps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

Rect* addRect(Group& g, double x, double y, double w, double h, const std::string& name) {
    auto* r = g.insert(std::make_unique<Rect>(w, h));
    r->x = x;
    r->y = y;
    r->name = name;
    return r;
}

// Keeps the order of the list, which for hit tests runs from topmost down.
std::vector<std::string> names(const std::vector<DisplayObject*>& objs) {
    std::vector<std::string> out;
    for (auto* o : objs) out.push_back(o->name);
    return out;
}

}  // namespace

TEST(DisplayTree, GroupsKeepOrderAndMoveChildren) {
    Group g;
    Rect* a = addRect(g, 0, 0, 1, 1, "a");
    Rect* b = addRect(g, 0, 0, 1, 1, "b");
    // Index 0 is the back, so the order becomes c, a, b. Moving c to the front gives a, b, c, and
    // sending b to the back gives b, a, c.
    Rect* c = g.insertAt(0, std::make_unique<Rect>(1, 1));
    c->name = "c";
    EXPECT_EQ(g.indexOf(c), 0);
    g.toFront(c);
    EXPECT_EQ(g.child(2), c);
    g.toBack(b);
    EXPECT_EQ(g.child(0), b);
    EXPECT_EQ(g.child(9), nullptr);

    Group other;
    // Moves the child: it leaves its old group, where b and c remain.
    other.insertExisting(a);
    EXPECT_EQ(a->parent(), &other);
    EXPECT_EQ(g.numChildren(), 2u);

    WeakRef<Rect> weak(b);
    // This destroys the rectangle, so b must not be used afterwards; the weak reference is what
    // can still be asked.
    b->removeSelf();
    EXPECT_FALSE(weak);
    EXPECT_EQ(g.numChildren(), 1u);

    // A group never goes inside its own descendant.
    Group* inner = g.insert(std::make_unique<Group>());
    // Accepting this would make each group the owner of the other, so the call leaves the tree
    // unchanged.
    inner->insertExisting(&g);
    EXPECT_EQ(g.parent(), nullptr);
}

TEST(DisplayTree, TransformsPlaceAnchorsScaleAndRotation) {
    Stage stage(320, 480);
    Group* g = stage.sceneLayer().insert(std::make_unique<Group>());
    g->x = 100;
    g->y = 50;
    Rect* r = addRect(*g, 10, 10, 40, 20, "r");
    // The centre lies at 100 + 10 = 110 and 50 + 10 = 60, so a 40 x 20 box spans 90..130 across
    // and 50..70 down.
    Bounds b = r->contentBounds();  // centred by default
    EXPECT_DOUBLE_EQ(b.xMin, 90);
    EXPECT_DOUBLE_EQ(b.yMax, 70);
    r->anchorX = 0;
    r->anchorY = 0;
    // Scaling works outward from the anchor, now the top left corner, so the width of 80 runs from
    // 110 to 190.
    r->xScale = 2;
    b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 110);
    EXPECT_DOUBLE_EQ(b.xMax, 190);
    r->xScale = 1;
    r->rotation = 90;  // the box now hangs to the left of its origin
    // A quarter turn with y pointing down sends local (x, y) to (-y, x). The box then spans 110 -
    // 20 = 90 to 110 across and 60 to 100 down.
    b = r->contentBounds();
    EXPECT_NEAR(b.xMin, 90, 1e-9);
    EXPECT_NEAR(b.yMax, 100, 1e-9);
    // The point lies (-5, 15) from the origin at (110, 60), and undoing the turn gives (15, 5).
    Point local = r->contentToLocal({105, 75});
    EXPECT_NEAR(local.x, 15, 1e-9);
    EXPECT_NEAR(local.y, 5, 1e-9);
}

TEST(DisplayTree, HitTestingGoesTopmostFirstAndRespectsVisibilityAndClips) {
    Stage stage(320, 480);
    Group& scene = stage.sceneLayer();
    addRect(scene, 50, 50, 100, 100, "under");
    Group* g = scene.insert(std::make_unique<Group>());
    g->name = "group";
    // Covers 40..60 on both axes, so it is hit at (50, 50) but not at (80, 80), where its group
    // drops out as well.
    addRect(*g, 50, 50, 20, 20, "inGroup");
    Rect* ghost = addRect(scene, 50, 50, 100, 100, "ghost");
    // Full transparency takes the object out of hit testing until isHitTestable overrides it
    // below.
    ghost->alpha = 0;
    addRect(stage.nativeLayer(), 50, 50, 10, 10, "native");

    // Each object hit is followed by the parents that hold it, and the native layer comes before
    // the whole scene.
    EXPECT_EQ(names(stage.hitTest({50, 50})),
              (std::vector<std::string>{"native", "nativeLayer", "inGroup", "group", "under", "sceneLayer"}));
    ghost->isHitTestable = true;
    EXPECT_EQ(names(stage.hitTest({80, 80})), (std::vector<std::string>{"ghost", "under", "sceneLayer"}));
    ghost->isVisible = false;  // hidden objects never take touches, hit-testable or not
    EXPECT_EQ(names(stage.hitTest({80, 80})), (std::vector<std::string>{"under", "sceneLayer"}));

    Container* clip = scene.insert(std::make_unique<Container>(20, 20));
    clip->x = 200;
    clip->y = 200;
    clip->name = "clip";
    addRect(*clip, 5, 0, 40, 40, "clipped");  // spans 185..225, the container only 190..210
    // Inside the rectangle but outside the clip. With no child hit, the container and the scene
    // layer are not listed either.
    EXPECT_EQ(names(stage.hitTest({215, 200})), std::vector<std::string>{});
    EXPECT_EQ(names(stage.hitTest({205, 200})), (std::vector<std::string>{"clipped", "clip", "sceneLayer"}));
}

TEST(DisplayTree, TouchesGoToTheTopListenerUntilHandledAndFollowFocus) {
    Stage stage(320, 480);
    Rect* under = addRect(stage.sceneLayer(), 50, 50, 100, 100, "under");
    Rect* top = addRect(stage.sceneLayer(), 50, 50, 100, 100, "top");
    std::vector<std::string> log;
    auto hu = under->touch.connect([&](TouchEvent& e) {
        log.push_back("under " + std::string(touchPhaseName(e.phase)));
        return true;
    });
    bool topHandles = false;
    auto ht = top->touch.connect([&](TouchEvent& e) {
        log.push_back("top " + std::string(touchPhaseName(e.phase)));
        // Focus ties this touch id to the object, so the later phases go there without a hit test
        // deciding.
        if (e.phase == TouchPhase::Began && topHandles) stage.setFocus(e.target, e.id);
        return topHandles;
    });

    // The top object declines, so the same event goes on to the one below.
    stage.dispatchTouch(TouchPhase::Began, 50, 50, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "under began"}));

    log.clear();
    topHandles = true;
    stage.dispatchTouch(TouchPhase::Began, 50, 50, 2, 0);
    stage.dispatchTouch(TouchPhase::Moved, 300, 400, 2, 10);  // far outside: the focus still gets it
    stage.dispatchTouch(TouchPhase::Ended, 300, 400, 2, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top moved", "top ended"}));
    EXPECT_EQ(stage.focusOf(2), nullptr);  // the focus ends with its touch
}

TEST(DisplayTree, TapsNeedAFingerThatStaysAndSurviveTheirTargetGoing) {
    Stage stage(320, 480);
    Rect* r = addRect(stage.sceneLayer(), 50, 50, 100, 100, "r");
    int taps = 0;
    auto h = r->tap.connect([&](TapEvent&) {
        ++taps;
        return true;
    });
    stage.dispatchTouch(TouchPhase::Began, 50, 50, 1, 0);
    // Moving by exactly the slop still counts as a tap; one unit more, as in the second touch,
    // does not.
    stage.dispatchTouch(TouchPhase::Moved, 50 + Stage::kTapSlop, 50, 1, 5);
    stage.dispatchTouch(TouchPhase::Ended, 50 + Stage::kTapSlop, 50, 1, 10);
    EXPECT_EQ(taps, 1);
    stage.dispatchTouch(TouchPhase::Began, 50, 50, 1, 0);
    stage.dispatchTouch(TouchPhase::Moved, 51 + Stage::kTapSlop, 50, 1, 5);
    stage.dispatchTouch(TouchPhase::Ended, 50, 50, 1, 10);  // it travelled, even though it came back
    EXPECT_EQ(taps, 1);

    // A listener that removes its own object mid-dispatch leaves nothing dangling.
    Rect* doomed = addRect(stage.sceneLayer(), 50, 50, 100, 100, "doomed");
    auto hd = doomed->touch.connect([&](TouchEvent& e) {
        e.target->removeSelf();
        return false;
    });
    stage.dispatchTouch(TouchPhase::Began, 50, 50, 3, 0);
    stage.dispatchTouch(TouchPhase::Ended, 50, 50, 3, 10);
    // The removed object declined the touch, so the rectangle beneath it gets the tap.
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(stage.sceneLayer().numChildren(), 1u);
}

TEST(DisplayTree, ATapGoesToWhatLayUnderTheFingerNotToWhatItsLiftBroughtUp) {
    Stage stage(320, 480);
    Rect* button = addRect(stage.sceneLayer(), 50, 50, 100, 100, "button");
    Rect* raised = nullptr;
    int raisedTaps = 0, buttonTaps = 0;
    // Kept outside the callback, since a local handle would drop the tap listener as soon as the
    // callback returned.
    platform::Handle raisedTap;
    // The button opens something over itself as the finger lifts, as a button that shows an alert.
    auto opens = button->touch.connect([&](TouchEvent& e) {
        // The null check lets only the first lift open the object, so the second touch cannot add
        // another.
        if (e.phase == TouchPhase::Ended && !raised) {
            raised = addRect(stage.sceneLayer(), 50, 50, 100, 100, "raised");
            raisedTap = raised->tap.connect([&](TapEvent&) {
                ++raisedTaps;
                return true;
            });
        }
        return true;
    });
    auto tapped = button->tap.connect([&](TapEvent&) {
        ++buttonTaps;
        return true;
    });
    // Both rectangles cover this point, so position alone cannot tell them apart. What counts is
    // what lay there when the finger came down.
    stage.dispatchTouch(TouchPhase::Began, 60, 60, 1, 0);
    stage.dispatchTouch(TouchPhase::Ended, 60, 60, 1, 10);
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raisedTaps, 0) << "the finger that opened it does not press it";
    EXPECT_EQ(buttonTaps, 1);
    // This touch begins with the raised object already on top, so the tap belongs to it.
    stage.dispatchTouch(TouchPhase::Began, 60, 60, 2, 20);
    stage.dispatchTouch(TouchPhase::Ended, 60, 60, 2, 30);
    EXPECT_EQ(raisedTaps, 1) << "the next one does";
}

// The fingerprint a host compares to skip drawing: the same for an unchanged tree,
// different after any change the renderer would show.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"
#include "platform/display/TreeSignature.h"

namespace platform {
namespace {

TEST(TreeSignature, StaysForAnUnchangedTreeAndMovesWithEveryDrawnChange) {
    Group root;
    auto* rect = root.insert(std::make_unique<Rect>(10, 10));
    auto* text = root.insert(std::make_unique<Text>(nullptr, TextOptions{.text = "Brumeval"}));
    auto* box = root.insert(std::make_unique<Container>(50, 50));
    // The line sits one level down, so the signature has to follow children to notice its new
    // point.
    auto* line = box->insert(std::make_unique<Line>(std::vector<Point>{{0, 0}, {5, 5}}));
    const std::uint64_t start = treeSignature(root);
    // A second call on an untouched tree must agree, or a host would redraw without need.
    EXPECT_EQ(treeSignature(root), start);

    // The changes add up in this order, each compared with the state just before it. The text has
    // to change before it is hidden, because a change to hidden text would not be drawn. The raw
    // pointers stay good because the root owns the objects throughout.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"position", [&] { rect->x = 3; }},
        {"alpha", [&] { rect->alpha = 0.5; }},
        {"rotation", [&] { box->rotation = 10; }},
        {"fill", [&] { rect->setFillColor({1, 0, 0, 1}); }},
        {"size", [&] { rect->setWidth(20); }},
        {"text", [&] { text->setText("Havre"); }},
        {"visibility", [&] { text->isVisible = false; }},
        {"points", [&] { line->append({9, 9}); }},
        {"clip", [&] { box->setWidth(40); }},
        {"order", [&] { root.toBack(box); }},
        {"a child added", [&] { box->insert(std::make_unique<Circle>(3)); }},
    };
    std::uint64_t last = start;
    for (const auto& [what, change] : changes) {
        change();
        const std::uint64_t now = treeSignature(root);
        EXPECT_NE(now, last) << what;
        last = now;
    }
}

}  // namespace
}  // namespace platform

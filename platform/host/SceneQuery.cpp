/*
 * Answers what is visible by walking the display tree both ways: down from the stage's root to
 * gather texts, and up from each candidate through its parents to test visibility and clipping.
 * The text search reads the gathered list backwards, since later children are drawn above earlier
 * ones.
 */
#include "platform/host/SceneQuery.h"

#include <algorithm>

#include "platform/display/Group.h"

namespace platform {

namespace {

// Areas that do not meet give an inverted result: 0..100 and 150..200 become 150..100, which
// isOnScreen rejects.
Bounds intersect(const Bounds& a, const Bounds& b) {
    return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
}

void collect(const Group& g, double w, double h, std::vector<const Text*>& out) {
    for (auto& child : g.children()) {
        if (!child->isVisible || child->alpha <= 0) continue;
        if (child->kind() == ObjectKind::Text) {
            auto* t = static_cast<const Text*>(child.get());
            if (!t->text().empty() && isOnScreen(*t, w, h)) out.push_back(t);
        } else if (child->kind() == ObjectKind::Group || child->kind() == ObjectKind::Container) {
            collect(static_cast<const Group&>(*child), w, h, out);
        }
    }
}

}  // namespace

bool isOnScreen(const DisplayObject& obj, double screenW, double screenH) {
    Bounds visible{0, 0, screenW, screenH};
    for (const DisplayObject* o = &obj; o; o = o->parent()) {
        if (!o->isVisible || o->alpha <= 0) return false;
        // Only containers above obj clip it; its own bounds are applied after the loop.
        if (o != &obj && o->kind() == ObjectKind::Container) visible = intersect(visible, o->contentBounds());
    }
    Bounds b = intersect(visible, obj.contentBounds());
    return b.xMax > b.xMin && b.yMax > b.yMin;
}

std::vector<const Text*> visibleTexts(Stage& stage) {
    std::vector<const Text*> out;
    collect(stage.root(), stage.contentWidth(), stage.contentHeight(), out);
    return out;
}

// Two passes, so an exact match lower down beats a partial one above it: "Play" is chosen over a
// later "Play again".
const Text* findVisibleText(Stage& stage, const std::string& wanted) {
    auto texts = visibleTexts(stage);
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if ((*it)->text() == wanted) return *it;
    }
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if ((*it)->text().find(wanted) != std::string::npos) return *it;
    }
    return nullptr;
}

}  // namespace platform

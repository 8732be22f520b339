/*
 * Folds what the renderer reads from display objects into one 64-bit hash. own feeds kind and
 * visibility and, for a visible object, its transform and the fields of its kind; walk adds each
 * object's address and goes down through the groups. ownSignature leaves the address out, so two
 * separate objects can match. A new field that changes the drawing has to be fed in own too, or
 * hosts will take a changed screen for an unchanged one.
 */
#include "platform/display/TreeSignature.h"

#include <cstring>
#include <string_view>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace platform {

namespace {

// FNV-1a over the bytes of each value, in the order they are fed.
class Hasher {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ULL;
        }
    }
    // Hashes the bytes, not the value: 0.0 and -0.0 compare equal but hash differently, which
    // costs at most a needless redraw.
    void number(double v) { bytes(&v, sizeof v); }
    void integer(std::uint64_t v) { bytes(&v, sizeof v); }
    void pointer(const void* p) { integer(reinterpret_cast<std::uintptr_t>(p)); }
    void text(std::string_view s) {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // feeds other bytes than "a" then "bc".
        integer(s.size());
        bytes(s.data(), s.size());
    }
    void color(const Color& c) {
        number(c.r);
        number(c.g);
        number(c.b);
        number(c.a);
    }
    void paint(const Paint& p) {
        integer(static_cast<std::uint64_t>(p.kind));
        color(p.color);
        color(p.color2);
    }
    void points(const std::vector<Point>& pts) {
        integer(pts.size());
        for (const Point& p : pts) {
            number(p.x);
            number(p.y);
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ULL;
};

void shape(Hasher& h, const Shape& s) {
    h.paint(s.fill);
    h.color(s.strokeColor);
    h.number(s.strokeWidth);
}

// What the renderer reads from the object itself, its children aside.
void own(Hasher& h, const DisplayObject& obj) {
    h.integer(static_cast<std::uint64_t>(obj.kind()));
    h.integer(obj.isVisible ? 1 : 0);
    if (!obj.isVisible) return;  // nothing below an invisible object is drawn
    for (double v : {obj.x, obj.y, obj.anchorX, obj.anchorY, obj.xScale, obj.yScale, obj.rotation, obj.alpha}) h.number(v);
    switch (obj.kind()) {
        case ObjectKind::Container:
        case ObjectKind::Group: {
            const auto& g = static_cast<const Group&>(obj);
            h.number(g.kind() == ObjectKind::Container ? g.width() : 0);
            h.number(g.kind() == ObjectKind::Container ? g.height() : 0);
            // The count fixes where a group ends in the flat sequence walk feeds; without it, a
            // child moved out to become its group's next sibling could leave the same sequence.
            h.integer(g.numChildren());
            break;
        }
        case ObjectKind::Rect:
        case ObjectKind::RoundedRect: {
            const auto& r = static_cast<const Rect&>(obj);
            shape(h, r);
            h.number(r.width());
            h.number(r.height());
            if (obj.kind() == ObjectKind::RoundedRect) h.number(static_cast<const RoundedRect&>(obj).cornerRadius);
            break;
        }
        case ObjectKind::Circle: {
            const auto& c = static_cast<const Circle&>(obj);
            shape(h, c);
            h.number(c.radius);
            break;
        }
        case ObjectKind::Line: {
            const auto& l = static_cast<const Line&>(obj);
            shape(h, l);
            h.points(l.points);
            break;
        }
        case ObjectKind::Polygon: {
            const auto& p = static_cast<const Polygon&>(obj);
            shape(h, p);
            h.points(p.vertices);
            break;
        }
        case ObjectKind::Text: {
            const auto& t = static_cast<const Text&>(obj);
            h.paint(t.fill);
            h.text(t.text());
            h.text(t.font());
            h.number(t.fontSize());
            h.number(t.wrapWidth());
            h.integer(static_cast<std::uint64_t>(t.align()));
            // May measure the text when no box height is given; the text caches the result, so an
            // unchanged one is measured once.
            h.number(t.height());
            break;
        }
        case ObjectKind::Image: {
            const auto& i = static_cast<const Image&>(obj);
            h.pointer(i.bitmap().get());
            // The source rectangle makes a frame change visible, since all frames of a sheet share
            // one bitmap address.
            for (double v : {i.srcX, i.srcY, i.srcW, i.srcH, i.width(), i.height()}) h.number(v);
            h.color(i.tint);
            break;
        }
    }
}

void walk(Hasher& h, const DisplayObject& obj) {
    // Addresses hold only within one run, so a tree's signature must not be stored or compared
    // across runs.
    h.pointer(&obj);
    own(h, obj);
    // Changes below an invisible group leave the signature as it is, so they cause no redraw.
    if (!obj.isVisible || (obj.kind() != ObjectKind::Group && obj.kind() != ObjectKind::Container)) return;
    for (const auto& c : static_cast<const Group&>(obj).children()) walk(h, *c);
}

}  // namespace

std::uint64_t treeSignature(const DisplayObject& root) {
    Hasher h;
    walk(h, root);
    return h.value();
}

std::uint64_t ownSignature(const DisplayObject& obj) {
    Hasher h;
    own(h, obj);
    return h.value();
}

}  // namespace platform

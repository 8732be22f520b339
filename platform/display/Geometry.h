#pragma once
// Colours, paints, points, bounds and the 2D affine transform of the display tree.
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

// Colour channels are fractions from 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

// What fills a shape or colours a text: nothing, one colour, or a horizontal
// gradient from `color` on the left to `color2` on the right.
struct Paint {
    enum class Kind { None, Solid, Gradient };
    Kind kind = Kind::None;
    Color color;
    Color color2;

    static Paint none() { return {}; }
    static Paint solid(Color c) { return {Kind::Solid, c, c}; }
    static Paint gradient(Color left, Color right) { return {Kind::Gradient, left, right}; }
    bool visible() const { return kind != Kind::None; }
};

struct Point {
    double x = 0, y = 0;
};

struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    // Grows the box just enough to hold p, or all of other.
    void include(Point p) {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    void include(const Bounds& other) {
        xMin = std::min(xMin, other.xMin);
        yMin = std::min(yMin, other.yMin);
        xMax = std::max(xMax, other.xMax);
        yMax = std::max(yMax, other.yMax);
    }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty (the layout cairo uses).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotateDegrees(double deg) {
        double r = deg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // (this * m): apply m first, then this.
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    std::optional<Matrix> inverted() const {
        double det = a * d - b * c;
        if (std::abs(det) < 1e-12) return std::nullopt;
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// The upright box around b once m has moved it: m may rotate or skew it, so all
// four corners count.
inline Bounds transformedBounds(const Matrix& m, const Bounds& b) {
    Point first = m.apply({b.xMin, b.yMin});
    Bounds out{first.x, first.y, first.x, first.y};
    out.include(m.apply({b.xMax, b.yMin}));
    out.include(m.apply({b.xMin, b.yMax}));
    out.include(m.apply({b.xMax, b.yMax}));
    return out;
}

}  // namespace platform

#pragma once
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// Fill and stroke shared by every shape.
class Shape : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
    Paint fill = Paint::solid({1, 1, 1, 1});
    Color strokeColor{0, 0, 0, 1};
    double strokeWidth = 0;  // 0: no stroke

    void setFillColor(Color c) { fill = Paint::solid(c); }
    void setFillGradient(Color left, Color right) { fill = Paint::gradient(left, right); }
    void setStrokeColor(Color c) { strokeColor = c; }
};

class Rect : public Shape {
public:
    Rect(double w, double h) : Shape(ObjectKind::Rect), w_(w), h_(h) {}
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }
    Bounds localBounds() const override { return {-anchorX * w_, -anchorY * h_, (1 - anchorX) * w_, (1 - anchorY) * h_}; }

protected:
    Rect(ObjectKind kind, double w, double h) : Shape(kind), w_(w), h_(h) {}

private:
    double w_, h_;
};

class RoundedRect : public Rect {
public:
    RoundedRect(double w, double h, double radius) : Rect(ObjectKind::RoundedRect, w, h), cornerRadius(radius) {}
    double cornerRadius;
};

class Circle : public Shape {
public:
    explicit Circle(double r) : Shape(ObjectKind::Circle), radius(r) {}
    double radius;
    double width() const override { return 2 * radius; }
    double height() const override { return 2 * radius; }
    void setWidth(double w) override { radius = w / 2; }
    void setHeight(double h) override { radius = h / 2; }
    // The centre sits at the anchor point of a 2r box (centred by default).
    Point centre() const { return {(0.5 - anchorX) * 2 * radius, (0.5 - anchorY) * 2 * radius}; }
    Bounds localBounds() const override;
    bool hitTestLocal(Point p) const override;
};

// An open polyline; points are in the line's own coordinates. Uses strokeColor and strokeWidth.
class Line : public Shape {
public:
    explicit Line(std::vector<Point> pts) : Shape(ObjectKind::Line), points(std::move(pts)) {
        strokeWidth = 1;
        anchorX = anchorY = 0;
    }
    std::vector<Point> points;
    void append(Point p) { points.push_back(p); }
    Bounds localBounds() const override;
    double width() const override { return localBounds().width(); }
    double height() const override { return localBounds().height(); }
};

// A closed polygon, its vertices centred on their bounding box as given.
class Polygon : public Shape {
public:
    explicit Polygon(std::vector<Point> vertices);
    std::vector<Point> vertices;  // already centred
    Bounds localBounds() const override;
    bool hitTestLocal(Point p) const override;
    double width() const override { return w_; }
    double height() const override { return h_; }

private:
    double w_ = 0, h_ = 0;
};

}  // namespace platform

#pragma once
// Makes display objects, the way the app asks a phone for them. A parent of
// nullptr means the stage's scene layer. Pictures are read from a base folder;
// newImageRect picks the "@2x" file on double-resolution screens.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"
#include "platform/display/Text.h"
#include "platform/storage/Folders.h"

namespace platform {

struct SheetOptions {
    std::vector<SheetFrame> frames;  // in 1x sheet units
    double sheetContentWidth = 0;    // size of the 1x sheet; 0 = the file's own size
    double sheetContentHeight = 0;
};

class Display {
public:
    Display(Stage& stage, const Folders& folders, TextEngine& text, ImageLoader& images);

    Stage& stage() { return stage_; }
    TextEngine& textEngine() { return text_; }
    const Folders& folders() const { return folders_; }

    double contentWidth() const { return stage_.contentWidth(); }
    double contentHeight() const { return stage_.contentHeight(); }
    // Pixels per content unit (2 on a double-resolution phone).
    double pixelScale() const { return pixelScale_; }
    void setPixelScale(double s) { pixelScale_ = s; }
    // From this pixel scale on, newImageRect reads the "@2x" file when there is one.
    static constexpr double kDoubleResolutionScale = 1.5;

    Group* newGroup(Group* parent = nullptr);
    Container* newContainer(Group* parent, double w, double h);
    Rect* newRect(Group* parent, double x, double y, double w, double h);
    RoundedRect* newRoundedRect(Group* parent, double x, double y, double w, double h, double radius);
    Circle* newCircle(Group* parent, double x, double y, double radius);
    Line* newLine(Group* parent, std::vector<Point> points);
    Polygon* newPolygon(Group* parent, double x, double y, std::vector<Point> vertices);
    Text* newText(Group* parent, TextOptions opts);

    // At the file's pixel size, in content units; nullptr when it cannot be loaded.
    Image* newImage(Group* parent, const std::string& name, BaseDir dir = BaseDir::Resource);
    // At w x h content units; nullptr when it cannot be loaded.
    Image* newImageRect(Group* parent, const std::string& name, BaseDir dir, double w, double h);
    // nullptr when the file cannot be loaded.
    std::shared_ptr<ImageSheet> newImageSheet(const std::string& name, BaseDir dir, SheetOptions opts);
    // Frame is 1-based; w/h 0 take the frame's size. nullptr for a missing frame.
    Image* newImageFromSheet(Group* parent, const std::shared_ptr<ImageSheet>& sheet, size_t frame, double w = 0,
                             double h = 0);

    // The file read for name: its "@2x" twin when the screen is double resolution
    // and the twin exists. Sets scale to the twin's pixel scale (2) or 1.
    std::optional<std::filesystem::path> resolveImage(const std::string& name, BaseDir dir, double* scale) const;

private:
    template <class T>
    T* add(Group* parent, std::unique_ptr<T> obj);

    Stage& stage_;
    const Folders& folders_;
    TextEngine& text_;
    ImageLoader& images_;
    double pixelScale_ = 1;
};

}  // namespace platform

/*
 * Builds display objects and hands each to its parent group, which owns it; the caller gets a raw
 * pointer. For a picture file, the name is first resolved to a path in a base folder and then
 * loaded. A failure at either step returns nullptr before anything joins the tree.
 */
#include "platform/display/Display.h"

#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

Display::Display(Stage& stage, const Folders& folders, TextEngine& text, ImageLoader& images)
    : stage_(stage), folders_(folders), text_(text), images_(images) {}

template <class T>
T* Display::add(Group* parent, std::unique_ptr<T> obj) {
    Group* g = parent ? parent : &stage_.sceneLayer();
    return g->insert(std::move(obj));
}

Group* Display::newGroup(Group* parent) {
    auto g = std::make_unique<Group>();
    return add(parent, std::move(g));
}

Container* Display::newContainer(Group* parent, double w, double h) {
    return add(parent, std::make_unique<Container>(w, h));
}

Rect* Display::newRect(Group* parent, double x, double y, double w, double h) {
    auto r = std::make_unique<Rect>(w, h);
    r->x = x;
    r->y = y;
    return add(parent, std::move(r));
}

RoundedRect* Display::newRoundedRect(Group* parent, double x, double y, double w, double h, double radius) {
    auto r = std::make_unique<RoundedRect>(w, h, radius);
    r->x = x;
    r->y = y;
    return add(parent, std::move(r));
}

Circle* Display::newCircle(Group* parent, double x, double y, double radius) {
    auto c = std::make_unique<Circle>(radius);
    c->x = x;
    c->y = y;
    return add(parent, std::move(c));
}

Line* Display::newLine(Group* parent, std::vector<Point> points) {
    return add(parent, std::make_unique<Line>(std::move(points)));
}

Polygon* Display::newPolygon(Group* parent, double x, double y, std::vector<Point> vertices) {
    auto p = std::make_unique<Polygon>(std::move(vertices));
    p->x = x;
    p->y = y;
    return add(parent, std::move(p));
}

Text* Display::newText(Group* parent, TextOptions opts) {
    return add(parent, std::make_unique<Text>(&text_, std::move(opts)));
}

// An empty result means the folder lookup gave no path, and scale is then left untouched. The
// plain path is returned without checking that the file exists, so a missing file only shows when
// it is loaded.
std::optional<fs::path> Display::resolveImage(const std::string& name, BaseDir dir, double* scale) const {
    auto path = folders_.join(dir, name);
    if (!path) return std::nullopt;
    if (scale) *scale = 1;
    if (pixelScale_ >= kDoubleResolutionScale) {
        fs::path twin = *path;
        twin.replace_filename(path->stem().string() + "@2x" + path->extension().string());
        std::error_code ec;
        // The error_code overload does not throw, so a twin that is missing or cannot be examined
        // just leads to the plain file.
        if (fs::is_regular_file(twin, ec)) {
            if (scale) *scale = 2;
            return twin;
        }
    }
    return path;
}

Image* Display::newImage(Group* parent, const std::string& name, BaseDir dir) {
    // Skips resolveImage on purpose of size: the object takes the loaded file's pixel size, so a
    // twin would come out twice as large.
    auto path = folders_.join(dir, name);
    if (!path) return nullptr;
    auto bmp = images_.load(path->string());
    if (!bmp) return nullptr;
    // Read before bmp is moved into the Image below.
    double w = bmp->pixelWidth(), h = bmp->pixelHeight();
    return add(parent, std::make_unique<Image>(std::move(bmp), w, h));
}

Image* Display::newImageRect(Group* parent, const std::string& name, BaseDir dir, double w, double h) {
    auto path = resolveImage(name, dir, nullptr);
    if (!path) return nullptr;
    // The chosen file affects only sharpness; the object measures w x h either way.
    auto bmp = images_.load(path->string());
    if (!bmp) return nullptr;
    return add(parent, std::make_unique<Image>(std::move(bmp), w, h));
}

std::shared_ptr<ImageSheet> Display::newImageSheet(const std::string& name, BaseDir dir, SheetOptions opts) {
    double scale = 1;
    auto path = resolveImage(name, dir, &scale);
    if (!path) return nullptr;
    auto bmp = images_.loadSheet(path->string());
    if (!bmp) return nullptr;
    auto sheet = std::make_shared<ImageSheet>();
    // The file's pixels per sheet unit: from the declared 1x sheet size when given.
    if (opts.sheetContentWidth > 0) {
        // Replaces the scale guessed from the file name. A file 2048 pixels wide with a declared
        // width of 1024 gives 2.
        scale = bmp->pixelWidth() / opts.sheetContentWidth;
    }
    sheet->bitmap = std::move(bmp);
    sheet->frames = std::move(opts.frames);
    sheet->pixelScale = scale;
    return sheet;
}

Image* Display::newImageFromSheet(Group* parent, const std::shared_ptr<ImageSheet>& sheet, size_t frame, double w,
                                  double h) {
    // Frame 0 must be refused here, since frame - 1 would wrap round to a huge index.
    if (!sheet || frame < 1 || frame > sheet->frames.size()) return nullptr;
    const SheetFrame& f = sheet->frames[frame - 1];
    // Each side falls back separately, without keeping proportions: w 50 and h 0 on a 20 x 30
    // frame give 50 x 30.
    return add(parent, std::make_unique<Image>(sheet, frame, w > 0 ? w : f.width, h > 0 ? h : f.height));
}

}  // namespace platform

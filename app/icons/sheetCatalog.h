#pragma once
// The one list of the app's icon sheets: for each sheet its module name, its
// image file, the size of its content, and its frames in frame-number order with
// their sizes. The app's sheet descriptors and the build-time tool that draws the
// sheet images both read this list, and both place the frames with the same
// layout function, so a frame number can never point at another picture.
// Plain data and arithmetic only: the asset tool compiles this file on its own.
#include <span>
#include <string_view>
#include <vector>

namespace valdoria {

struct FrameSpec {
    const char* name;
    int width = 50, height = 50;
    // The frame's size in the double-resolution twin when it is not twice the above.
    int twinWidth = 0, twinHeight = 0;
};

struct SheetSpec {
    const char* module;  // "icons.iconsApp"
    const char* file;    // "icons/iconsApp.png"; the twin adds "@2x" before ".png"
    int contentWidth, contentHeight;
    int twinContentWidth, twinContentHeight;
    std::span<const FrameSpec> frames;
};

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Gap kept around every frame of a 1x sheet (doubled in the twin), so that no
// frame touches its neighbour's artwork.
inline constexpr int kSheetFramePadding = 1;

std::span<const SheetSpec> iconSheetCatalog();
// nullptr for a module the catalog does not hold; "icons.iconsApp@2x" is not a key
// of its own: the twin is the same spec read with twin = true.
const SheetSpec* findIconSheet(std::string_view module);

// The frames' rectangles in frame-number order, in pixels of the 1x image or of
// its twin. Frames are placed on shelves, tallest first, each on the first shelf
// with room; the twin places each frame at twice its 1x position.
std::vector<FrameRect> layoutSheetFrames(const SheetSpec& sheet, bool twin);

}  // namespace valdoria

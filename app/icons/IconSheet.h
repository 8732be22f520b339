#pragma once
// An icon sheet descriptor: the frames of one sheet image, the size of its
// content and the frame number of every frame name. The descriptors are plain
// constant data read from the sheet catalog (the same list the build draws the
// images from); the twelve modules icons.iconsApp ... icons.iconsSocials and their
// "@2x" twins are looked up by name.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/icons/sheetCatalog.h"
#include "platform/display/Display.h"

namespace valdoria {

class IconSheet {
public:
    IconSheet(const SheetSpec& spec, bool twin);

    // The record handed to the platform's image-sheet constructor.
    const platform::SheetOptions& getSheet() const { return sheet_; }
    // The frame number (from 1) of name, or nothing for a name the sheet lacks (case counts).
    std::optional<size_t> getFrameIndex(std::string_view name) const;

    // "icons.iconsApp" (the twin: "icons.iconsApp@2x").
    const std::string& module() const { return module_; }
    // The sheet image in the resource folder, "icons/iconsApp.png"; the platform
    // picks the "@2x" file itself on double-resolution screens.
    const std::string& imageFile() const { return imageFile_; }
    size_t frameCount() const { return sheet_.frames.size(); }

    // A descriptor by module name, or nullptr for a name no sheet has.
    static const IconSheet* named(std::string_view module);
    // The category sheet of a theme ("a", "events", "h", "z", "r", "s", "n", "m", "v"),
    // or nullptr for a theme without one.
    static const IconSheet* forTheme(std::string_view theme);

private:
    std::string module_;
    std::string imageFile_;
    platform::SheetOptions sheet_;
    std::vector<std::string> names_;  // by frame number - 1
};

}  // namespace valdoria

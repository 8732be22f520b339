#pragma once
// Draws the sheet images of the catalog (and their twins) and the single pictures
// the screens name, into a resource folder laid out as the app reads it.
#include <filesystem>
#include <string>

#include "app/icons/sheetCatalog.h"

namespace assetgen {

// Writes "icons/<sheet>.png" (twin: "@2x") under root. False with a message when a
// frame has no pictogram, a script is malformed or the file cannot be written.
bool writeSheet(const valdoria::SheetSpec& sheet, bool twin, const std::filesystem::path& root, std::string& error);

// A picture for people to review a sheet: every frame, numbered and named, in the
// double-resolution twin on the dark scheme's background and at 1x on both schemes.
bool writeSheetReview(const valdoria::SheetSpec& sheet, const std::filesystem::path& file, std::string& error);

}  // namespace assetgen

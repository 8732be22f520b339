/*
 * Turns the icon sheet catalog into ready descriptors and finds them by module name or by theme.
 * Each catalog entry yields a plain sheet and an "@2x" twin, both built on the first look-up and
 * kept from then on. A theme leads to a module name, which is then searched like any other.
 */
#include "app/icons/IconSheet.h"

#include <algorithm>
#include <deque>

namespace valdoria {

namespace {

struct ThemeSheet {
    std::string_view theme, module;
};

// The category sheet of each theme of the thematic browser.
constexpr ThemeSheet kThemeSheets[] = {
    {"a", "icons.iconsAgro"},     {"events", "icons.iconsEvents"},       {"h", "icons.iconsHotels"},
    {"z", "icons.iconsOthers"},   {"r", "icons.iconsResto"},             {"s", "icons.iconsServices"},
    {"n", "icons.iconsSportsNature"}, {"m", "icons.iconsStores"},        {"v", "icons.iconsVisits"},
};

constexpr std::string_view kTwinSuffix = "@2x";

// Every descriptor and its twin, built once from the catalog and never changed.
const std::deque<IconSheet>& allSheets() {
    // The deque is static and no longer changes once built, so the pointers handed out by named
    // stay valid.
    static const std::deque<IconSheet> sheets = [] {
        std::deque<IconSheet> out;
        for (const auto& spec : iconSheetCatalog()) {
            out.emplace_back(spec, false);
            out.emplace_back(spec, true);
        }
        return out;
    }();
    return sheets;
}

}  // namespace

IconSheet::IconSheet(const SheetSpec& spec, bool twin)
    : module_(std::string(spec.module) + (twin ? std::string(kTwinSuffix) : "")), imageFile_(spec.file) {
    sheet_.sheetContentWidth = twin ? spec.twinContentWidth : spec.contentWidth;
    sheet_.sheetContentHeight = twin ? spec.twinContentHeight : spec.contentHeight;
    for (const FrameRect& r : layoutSheetFrames(spec, twin)) {
        sheet_.frames.push_back({static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                                 static_cast<double>(r.height)});
    }
    // Names follow the order of spec.frames, and getFrameIndex relies on it to give the position
    // of a frame.
    for (const FrameSpec& f : spec.frames) names_.emplace_back(f.name);
}

// Counts from 1: the first name gives 1, so subtract one before indexing a vector.
std::optional<size_t> IconSheet::getFrameIndex(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return std::nullopt;
    return static_cast<size_t>(it - names_.begin()) + 1;
}

const IconSheet* IconSheet::named(std::string_view module) {
    for (const auto& sheet : allSheets()) {
        if (sheet.module() == module) return &sheet;
    }
    return nullptr;
}

// Gives the plain sheet; the twin is reached through named with the suffix.
const IconSheet* IconSheet::forTheme(std::string_view theme) {
    for (const auto& t : kThemeSheets) {
        if (t.theme == theme) return named(t.module);
    }
    return nullptr;
}

}  // namespace valdoria

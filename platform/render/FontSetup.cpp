#include "platform/render/FontSetup.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDebianRobotoFolder = "/usr/share/fonts/truetype/roboto/unhinted";
// Newer packages keep the plain Roboto files in a subfolder of their own.
constexpr const char* kRobotoSubfolder = "RobotoTTF";

bool isBundledFontFile(const fs::path& p) {
    std::string name = p.filename().string();
    if (p.extension() != ".ttf") return false;
    return name.rfind("Roboto-", 0) == 0 || name.rfind("RobotoCondensed-", 0) == 0;
}

// The process-wide result of registration. Fonts are a resource of the process
// (fontconfig and cairo cache faces globally), so one immutable set is shared by
// every text engine; it is built once and never changed afterwards.
struct Registration {
    std::mutex mutex;
    bool done = false;
    bool ok = false;
    std::string error;
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
};

Registration& registration() {
    static Registration r;
    return r;
}

}  // namespace

std::vector<fs::path> FontSetup::fontFolders() {
    fs::path base = kDebianRobotoFolder;
    return {base, base / kRobotoSubfolder};
}

std::vector<fs::path> FontSetup::findFontFiles(const std::vector<fs::path>& folders) {
    std::vector<fs::path> files;
    for (const auto& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && isBundledFontFile(it->path())) files.push_back(it->path());
        }
    }
    // A stable order keeps fontconfig's choice between equal matches the same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

FcConfig* FontSetup::buildConfig(const std::vector<fs::path>& folders, std::string* error) {
    auto files = findFontFiles(folders);
    bool hasRequired = std::any_of(files.begin(), files.end(), [](const fs::path& p) { return p.filename() == kRequiredFile; });
    if (!hasRequired) {
        if (error) {
            std::string where;
            for (const auto& f : folders) where += (where.empty() ? "" : ", ") + f.string();
            *error = std::string("bundled fonts missing: ") + kRequiredFile + " not found in " + where +
                     " (install the fonts-roboto-unhinted package)";
        }
        return nullptr;
    }
    FcConfig* config = FcConfigCreate();
    if (!config) {
        if (error) *error = "fontconfig could not create a configuration";
        return nullptr;
    }
    for (const auto& f : files) {
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f.c_str()))) {
            if (error) *error = "fontconfig could not read font file " + f.string();
            FcConfigDestroy(config);
            return nullptr;
        }
    }
    return config;
}

bool FontSetup::registerBundledFonts(std::string* error) {
    Registration& r = registration();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.done) {
        r.done = true;
        r.config = buildConfig(fontFolders(), &r.error);
        if (r.config) {
            PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            if (map && PANGO_IS_FC_FONT_MAP(map)) {
                pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), r.config);
                r.fontMap = map;
                r.ok = true;
            } else {
                if (map) g_object_unref(map);
                r.error = "pango has no fontconfig font map for cairo";
            }
        }
    }
    if (!r.ok && error) *error = r.error;
    return r.ok;
}

_PangoFontMap* FontSetup::fontMap() {
    Registration& r = registration();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.fontMap;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// Under LeakSanitizer, fontconfig's patterns look leaked: fontconfig links their
// parts with offsets instead of pointers (so that its caches can be mapped from
// disk), which the leak checker cannot follow, and pango keeps per-process font
// state on a thread of its own. Every program that draws text would report them,
// so the suppressions sit in the file that every such program links.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpangoft2-1.0.so\n";
}
#endif

#include "platform/render/FontSetup.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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

namespace {

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The bundled files' names, sizes and modification times: the key of the scan cache.
std::string stampOf(const std::vector<fs::path>& files) {
    std::string stamp;
    for (const auto& f : files) {
        std::error_code ec;
        const auto size = fs::file_size(f, ec);
        const auto modified = fs::last_write_time(f, ec).time_since_epoch().count();
        stamp += f.string() + " " + std::to_string(ec ? 0 : size) + " " + std::to_string(ec ? 0 : modified) + "\n";
    }
    return stamp;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// fontconfig checks a folder's cache against the folder's time only, which a font file
// rewritten in place does not change: the files' own stamp decides, and a different
// one drops the caches so that the folders are read again.
constexpr const char* kStampFile = "bundled.stamp";

bool stampMatches(const fs::path& cacheFolder, const std::string& stamp) {
    std::error_code ec;
    return fs::exists(cacheFolder / kStampFile, ec) && readText(cacheFolder / kStampFile) == stamp;
}

void keepCacheFor(const fs::path& cacheFolder, const std::string& stamp) {
    const fs::path stampFile = cacheFolder / kStampFile;
    std::error_code ec;
    if (stampMatches(cacheFolder, stamp)) return;
    fs::remove_all(cacheFolder, ec);
    fs::create_directories(cacheFolder, ec);
    std::ofstream(stampFile, std::ios::binary) << stamp;
}

bool isInside(const fs::path& folder, const fs::path& parent) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), parent.begin(), parent.end());
    return p == parent.end() && f != folder.end();
}

// fontconfig keeps its scans in the cache folder (the first one it can write), reads
// them from there or the shipped one, and takes only the folders and the bundled files.
std::string configXml(const std::vector<fs::path>& folders, const fs::path& cacheFolder, const fs::path& shipped) {
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    xml += "<cachedir>" + xmlEscaped(cacheFolder.string()) + "</cachedir>";
    if (!shipped.empty()) xml += "<cachedir>" + xmlEscaped(shipped.string()) + "</cachedir>";
    xml += "<selectfont><acceptfont>";
    for (const auto& folder : folders) xml += "<glob>" + xmlEscaped(folder.string()) + "</glob>";
    xml += "<glob>*/Roboto-*.ttf</glob><glob>*/RobotoCondensed-*.ttf</glob></acceptfont>";
    xml += "<rejectfont><glob>*</glob></rejectfont></selectfont></fontconfig>";
    return xml;
}

}  // namespace

FcConfig* FontSetup::buildConfig(const std::vector<fs::path>& folders, std::string* error, const fs::path& cacheFolder,
                                 const fs::path& shippedCacheFolder) {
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
    if (cacheFolder.empty()) {
        for (const auto& f : files) {
            if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f.c_str()))) {
                if (error) *error = "fontconfig could not read font file " + f.string();
                FcConfigDestroy(config);
                return nullptr;
            }
        }
        return config;
    }
    const std::string stamp = stampOf(files);
    keepCacheFor(cacheFolder, stamp);
    // A shipped scan of other files (the fonts changed since the build) is not read.
    const bool shippedCurrent = !shippedCacheFolder.empty() && stampMatches(shippedCacheFolder, stamp);
    const std::string xml = configXml(folders, cacheFolder, shippedCurrent ? shippedCacheFolder : fs::path());
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue)) {
        if (error) *error = "fontconfig could not take the font cache folder " + cacheFolder.string();
        FcConfigDestroy(config);
        return nullptr;
    }
    // A folder's files come sorted by name, then its subfolders', which is the order of
    // the sorted paths above: the same fonts in the same order, whichever way was taken.
    for (const auto& folder : folders) {
        const bool nested = std::any_of(folders.begin(), folders.end(), [&](const fs::path& other) { return isInside(folder, other); });
        std::error_code ec;
        if (nested || !fs::is_directory(folder, ec)) continue;
        if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()))) {
            if (error) *error = "fontconfig could not read the font folder " + folder.string();
            FcConfigDestroy(config);
            return nullptr;
        }
    }
    return config;
}

bool FontSetup::writeShippedCache(const std::vector<fs::path>& folders, const fs::path& folder, std::string* error) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    FcConfig* config = buildConfig(folders, error, folder);
    if (!config) return false;
    FcConfigDestroy(config);
    return true;
}

bool FontSetup::registerBundledFonts(std::string* error, const fs::path& cacheFolder, const fs::path& shippedCacheFolder) {
    Registration& r = registration();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.done) {
        r.done = true;
        r.config = buildConfig(fontFolders(), &r.error, cacheFolder, shippedCacheFolder);
        // Pango starts fontconfig's default set-up on a thread of its own and waits for it
        // before the first text: that reads the system's configuration and font caches,
        // which this process never draws with. With the bundled set as the current one,
        // that set-up finds fontconfig ready and returns at once.
        if (r.config && !FcConfigSetCurrent(r.config)) {
            FcConfigDestroy(r.config);
            r.config = nullptr;
            r.error = "fontconfig could not use the bundled fonts";
        }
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

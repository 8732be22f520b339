#pragma once
// Gives pango the bundled Roboto families and nothing else, so that a text has
// the same size on every machine whatever fonts it has installed. The fonts come
// from Debian's fonts-roboto-unhinted package.
#include <filesystem>
#include <string>
#include <vector>

struct _FcConfig;
struct _PangoFontMap;

namespace platform {

class FontSetup {
public:
    // Builds, once per process, a fontconfig set holding only the bundled files
    // and a pango font map over it. Later calls return the first result. On
    // failure returns false and says why in *error (when given). With a cache
    // folder, the scan of the font files is kept there for the next process; a
    // shipped cache folder (made by writeShippedCache) spares the first one the scan.
    static bool registerBundledFonts(std::string* error = nullptr, const std::filesystem::path& cacheFolder = {},
                                     const std::filesystem::path& shippedCacheFolder = {});

    // The font map over the bundled fonts; nullptr until registerBundledFonts succeeds.
    static _PangoFontMap* fontMap();

    // Where the bundled files are looked for, in order.
    static std::vector<std::filesystem::path> fontFolders();

    // The bundled font files found in folders (Roboto-*.ttf, RobotoCondensed-*.ttf).
    static std::vector<std::filesystem::path> findFontFiles(const std::vector<std::filesystem::path>& folders);

    // A fresh fontconfig set holding exactly the bundled files found in folders;
    // nullptr (and *error) when Roboto Regular is not among them. The caller
    // owns the result (FcConfigDestroy). Reading every font file costs more than
    // the rest of the set-up: with a cache folder, fontconfig keeps its scan of the
    // folders there, used again while the files keep their sizes and times. A shipped
    // cache folder is read too (never written), while its scan is of the same files.
    static _FcConfig* buildConfig(const std::vector<std::filesystem::path>& folders, std::string* error,
                                  const std::filesystem::path& cacheFolder = {},
                                  const std::filesystem::path& shippedCacheFolder = {});

    // Scans the bundled files into folder, for the build to ship beside the app, so
    // that even a process without a cache of its own reads no font file to start.
    static bool writeShippedCache(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& folder,
                                  std::string* error);

    // The shipped cache's folder under the resource folder.
    static constexpr const char* kShippedCacheFolder = "fonts";

    // The file every unknown font name falls back to; it must be present.
    static constexpr const char* kRequiredFile = "Roboto-Regular.ttf";
};

}  // namespace platform

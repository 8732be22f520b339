#pragma once
// Large pictures kept on disk as the renderer's own pixels (premultiplied ARGB32),
// so that a later start maps them instead of inflating the icon sheets' PNGs and
// decoding the screens' JPEGs again. An entry is used only while its source file
// keeps its path, size and modification time; a damaged entry is decoded anew.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DecodedPictureCache {
public:
    explicit DecodedPictureCache(std::filesystem::path folder);

    struct Source {
        std::string path;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
    };

    // The picture's pixels from an entry that matches its source, mapped read-only
    // (copied on write); nullptr when there is none.
    cairo_surface_t* find(const Source& source) const;
    // Keeps an ARGB32 surface for source when it is large enough to be worth it.
    void keep(const Source& source, cairo_surface_t* surface) const;

    // Runs an entry's write; none set: at once, inside keep. The write holds its own
    // reference to the pixels, which nothing changes once decoded, so it may run on
    // another thread and later (a file job, off the frame that decoded the picture).
    using WriteRunner = std::function<void(std::function<void()> write)>;
    void setWriteRunner(WriteRunner runner) { runWrite_ = std::move(runner); }

    // Smaller pictures decode about as fast as a file is opened and mapped.
    static constexpr std::size_t kMinBytes = 128 * 1024;

private:
    std::filesystem::path entryFor(const std::string& path) const;

    std::filesystem::path folder_;
    WriteRunner runWrite_;
};

}  // namespace platform

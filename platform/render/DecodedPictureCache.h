#pragma once
// Large pictures kept on disk as the renderer's own pixels (premultiplied ARGB32),
// so that a later start maps them instead of inflating the icon sheets' PNGs and
// decoding the screens' JPEGs again. An entry is used only while its source file
// keeps its path, size and modification time; a damaged entry is decoded anew. The
// build ships entries of the resources' icon sheets (tools/picturecache) in a folder of
// their own, read after the cache's, so that a first start maps them too.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DecodedPictureCache {
public:
    explicit DecodedPictureCache(std::filesystem::path folder, std::filesystem::path shippedFolder = {});

    struct Source {
        std::string path;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
    };

    // The picture's pixels from an entry that matches its source, in the folder or else
    // in the shipped one, mapped read-only (copied on write); nullptr when there is none.
    cairo_surface_t* find(const Source& source) const;
    // Keeps an ARGB32 surface for source when it is large enough to be worth it.
    void keep(const Source& source, cairo_surface_t* surface) const;

    // Runs an entry's write; none set: at once, inside keep. The write holds its own
    // reference to the pixels, which nothing changes once decoded, so it may run on
    // another thread and later (a file job, off the frame that decoded the picture).
    using WriteRunner = std::function<void(std::function<void()> write)>;
    void setWriteRunner(WriteRunner runner) { runWrite_ = std::move(runner); }

    // The shipped folder's name inside the resource folder.
    static constexpr const char* kShippedFolder = "pictures";

    // Smaller pictures decode about as fast as a file is opened and mapped.
    static constexpr std::size_t kMinBytes = 128 * 1024;

private:
    std::filesystem::path folder_;
    std::filesystem::path shippedFolder_;
    WriteRunner runWrite_;
};

}  // namespace platform

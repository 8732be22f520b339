/*
 * Stores decoded pictures as files of a header page followed by raw pixel rows, and gives them
 * back as cairo surfaces over a memory mapping. Writing checks that the surface suits the format,
 * builds the header, then hands a self-contained job to the runner, or runs it at once. Reading
 * computes the same entry name from the source path and maps the file only if its header and
 * length agree with the source. The mapping then belongs to the surface and goes with it.
 */
#include "platform/render/DecodedPictureCache.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'V', 'D', 'P', 'I', 'X', '0', '1', '\n'};
// The pixels start one page in, so that the mapping hands cairo aligned rows.
constexpr std::size_t kHeaderBytes = 4096;
// The header struct takes 40 bytes and the path follows it directly, so 40 + 4032 = 4072 bytes
// stay within the 4096 of the first page.
constexpr std::size_t kMaxPathBytes = kHeaderBytes - 64;
constexpr int kMaxSide = 16384;

// Written and read as raw memory, so a change to the fields or their order needs a different
// magic, or old entries would be misread.
struct Header {
    char magic[8];
    std::uint64_t sourceSize;
    std::int64_t sourceModified;
    std::int32_t width, height, stride;
    std::uint32_t pathBytes;
};

struct Mapping {
    void* address;
    std::size_t bytes;
};

// Cairo tells user data apart by the key's address, so the content is irrelevant but the object
// must be static.
const cairo_user_data_key_t kMappingKey{};

// Cairo calls this when the surface's last reference goes; mapEntry calls it by hand when the
// surface never took the mapping over.
void unmap(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    ::munmap(mapping->address, mapping->bytes);
    delete mapping;
}

// Two paths with one hash share an entry name, and the later write replaces the earlier; the path
// kept in the header stops one from being served as the other.
fs::path entryIn(const fs::path& folder, const std::string& path) {
    char name[32];
    std::snprintf(name, sizeof name, "%016zx.pixels", std::hash<std::string>{}(path));
    return folder / name;
}

cairo_surface_t* mapEntry(const fs::path& entry, const DecodedPictureCache::Source& source) {
    const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    Header h{};
    char path[kMaxPathBytes];
    // The order matters: pathBytes is bounded before it sizes the read into path, and the sides
    // are bounded before the stride is computed. The exact length keeps cairo from touching mapped
    // pages past the file's end: 256 x 128 pixels need 4096 + 1024 * 128 = 135168 bytes.
    bool matches = ::fstat(fd, &st) == 0 && ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h) &&
                   std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.sourceSize == source.size &&
                   h.sourceModified == source.modified && h.pathBytes == source.path.size() &&
                   h.pathBytes <= kMaxPathBytes && h.width > 0 && h.height > 0 && h.width <= kMaxSide &&
                   h.height <= kMaxSide && h.stride == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, h.width) &&
                   static_cast<std::uint64_t>(st.st_size) ==
                       kHeaderBytes + static_cast<std::uint64_t>(h.stride) * static_cast<std::uint64_t>(h.height) &&
                   ::pread(fd, path, h.pathBytes, sizeof h) == static_cast<ssize_t>(h.pathBytes) &&
                   source.path.compare(0, std::string::npos, path, h.pathBytes) == 0;
    // Writable but private: drawing on the surface changes this process's copy of a page, not the
    // entry. The mapping outlives the descriptor closed below.
    void* address = matches ? ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE,
                                     MAP_PRIVATE, fd, 0)
                            : MAP_FAILED;
    ::close(fd);
    if (address == MAP_FAILED) return nullptr;
    auto* mapping = new Mapping{address, static_cast<std::size_t>(st.st_size)};
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(address) + kHeaderBytes, CAIRO_FORMAT_ARGB32, h.width, h.height, h.stride);
    // A failed cairo_surface_set_user_data does not run the destroy function, so the mapping is
    // released here, after the surface that points into it.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kMappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        unmap(mapping);
        return nullptr;
    }
    return surface;
}

}  // namespace

DecodedPictureCache::DecodedPictureCache(fs::path folder, fs::path shippedFolder)
    : folder_(std::move(folder)), shippedFolder_(std::move(shippedFolder)) {}

cairo_surface_t* DecodedPictureCache::find(const Source& source) const {
    if (cairo_surface_t* kept = mapEntry(entryIn(folder_, source.path), source)) return kept;
    return shippedFolder_.empty() ? nullptr : mapEntry(entryIn(shippedFolder_, source.path), source);
}

void DecodedPictureCache::keep(const Source& source, cairo_surface_t* surface) const {
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    // At four bytes a pixel, 256 x 128 gives 131072 bytes and is just kept, while 181 x 181 gives
    // 131044 and is not. A surface without image data reports zero sizes and stops here too.
    if (bytes < kMinBytes || source.path.size() > kMaxPathBytes ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
        stride != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) {
        return;
    }
    const fs::path folder = folder_, entry = entryIn(folder_, source.path);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.sourceSize = source.size;
    h.sourceModified = source.modified;
    h.width = width;
    h.height = height;
    h.stride = stride;
    h.pathBytes = static_cast<std::uint32_t>(source.path.size());
    // Zero-filled to the full page, so the pixels written after it start at kHeaderBytes.
    std::string header(kHeaderBytes, '\0');
    std::memcpy(header.data(), &h, sizeof h);
    std::memcpy(header.data() + sizeof h, source.path.data(), source.path.size());
    // Completes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    std::shared_ptr<cairo_surface_t> pixels(cairo_surface_reference(surface), cairo_surface_destroy);
    // Everything is captured by value, since the job may run after keep has returned. The
    // shared_ptr makes the lambda copyable, as std::function requires, and drops the surface
    // reference with the last copy.
    auto write = [folder, entry, header = std::move(header), pixels, bytes] {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // The process id keeps two processes writing the same entry out of each other's temporary
        // file; readers see the entry only once it is renamed.
        const fs::path temp = entry.string() + ".part" + std::to_string(::getpid());
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(header.data(), static_cast<std::streamsize>(header.size()));
            out.write(reinterpret_cast<const char*>(cairo_image_surface_get_data(pixels.get())),
                      static_cast<std::streamsize>(bytes));
            // A folder that could not be created or a file that did not open also ends here, since
            // the stream has failed by then.
            if (!out) {
                out.close();
                fs::remove(temp, ec);
                return;
            }
        }
        // Not synced: a lost or torn entry is only decoded again, and its size gives a torn one away.
        fs::rename(temp, entry, ec);
        if (ec) fs::remove(temp, ec);
    };
    if (runWrite_) {
        runWrite_(std::move(write));
    } else {
        write();
    }
}

}  // namespace platform

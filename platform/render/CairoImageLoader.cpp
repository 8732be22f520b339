/*
 * Turns a picture file into a CairoBitmap, choosing the decoder by the file's first bytes, and
 * remembers the results by path. load and loadSheet both go through cached, which compares file
 * size and modification time, then tries the disk cache, then decode, and stores what it got.
 * decodePng and decodeWithSdl both end in a premultiplied ARGB32 surface whose reference passes to
 * the caller, or in nullptr. cachedBytes_ follows the pictures of cache_ and decides, beside the
 * entry count, when old ones go.
 */
#include "platform/render/CairoImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include <array>
#include <cstring>
#include <fstream>

#include "platform/core/SharedLibrary.h"
#include "platform/render/CairoBitmap.h"
#include "platform/render/JpegDecoder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<unsigned char, 3> kJpegSignature{0xff, 0xd8, 0xff};
// Signature, chunk length, "IHDR", then width and height as big-endian words.
constexpr size_t kPngHeaderBytes = 24;

// Widened before shifting, so a first byte of 0x80 or more does not overflow an int; 00 00 20 00
// gives 8192.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

enum class FileKind { Missing, Png, Jpeg, Other };

// Reads just the start of the file: PNGs are recognised by their bytes, not
// their names, and their size is checked before anything is allocated.
FileKind sniff(const std::string& path, bool* tooLarge) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileKind::Missing;
    std::array<unsigned char, kPngHeaderBytes> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A short file fails the read but its bytes are still counted, so each test below first asks
    // whether enough came.
    size_t got = static_cast<size_t>(in.gcount());
    if (got >= kJpegSignature.size() && std::memcmp(head.data(), kJpegSignature.data(), kJpegSignature.size()) == 0) {
        return FileKind::Jpeg;
    }
    if (got < kPngSignature.size() || std::memcmp(head.data(), kPngSignature.data(), kPngSignature.size()) != 0) {
        return FileKind::Other;
    }
    if (got == kPngHeaderBytes) {
        uint32_t w = bigEndian32(&head[16]), h = bigEndian32(&head[20]);
        *tooLarge = w > static_cast<uint32_t>(CairoImageLoader::kMaxImageSide) ||
                    h > static_cast<uint32_t>(CairoImageLoader::kMaxImageSide);
    }
    return FileKind::Png;
}

// Any cairo image surface (RGB24, A8...) as ARGB32, the one format the renderer handles.
cairo_surface_t* asArgb32(cairo_surface_t* s) {
    // Takes over s: it is given back unchanged, or released once its copy is made.
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return s;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                      cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

cairo_surface_t* decodePng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through the status of the surface, not by a null pointer, and the
    // failed surface is released too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return asArgb32(s);
}

// SDL2_image's functions, for the formats neither cairo nor libjpeg reads; opened
// when the first such picture comes, since SDL2_image loads SDL and its window,
// sound and picture libraries with it.
struct SdlImageFunctions {
    decltype(&IMG_Load) load = nullptr;
    decltype(&SDL_ConvertSurfaceFormat) convert = nullptr;
    decltype(&SDL_FreeSurface) free = nullptr;
    decltype(&SDL_LockSurface) lock = nullptr;
    decltype(&SDL_UnlockSurface) unlock = nullptr;
    bool ok = false;
};

const SdlImageFunctions& sdlImage() {
    static const SdlImageFunctions functions = [] {
        // Static like the table, so the library stays open while the pointers into it are in use.
        // The loading runs once, and a failure is kept for later calls as well.
        static SharedLibrary library(VALDORIA_SDL_IMAGE_SONAME);
        SdlImageFunctions f;
        f.ok = library.bind(f.load, "IMG_Load") && library.bind(f.convert, "SDL_ConvertSurfaceFormat") &&
               library.bind(f.free, "SDL_FreeSurface") && library.bind(f.lock, "SDL_LockSurface") &&
               library.bind(f.unlock, "SDL_UnlockSurface");
        return f;
    }();
    return functions;
}

cairo_surface_t* decodeWithSdl(const std::string& path) {
    const SdlImageFunctions& sdl = sdlImage();
    if (!sdl.ok) return nullptr;
    SDL_Surface* loaded = sdl.load(path.c_str());
    if (!loaded) return nullptr;
    // The size is known only after decoding here, so the check spares the conversion and the
    // second copy, not the decoding; a side of exactly 8192 passes.
    if (loaded->w > CairoImageLoader::kMaxImageSide || loaded->h > CairoImageLoader::kMaxImageSide) {
        sdl.free(loaded);
        return nullptr;
    }
    // ARGB8888 is one native-endian word per pixel, alpha first: cairo's layout,
    // except that SDL keeps colours straight and cairo wants them premultiplied.
    SDL_Surface* argb = sdl.convert(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    sdl.free(loaded);
    if (!argb) return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    // The lock is tried only with a good target, so neither failure leaves a lock to undo.
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS || sdl.lock(argb) != 0) {
        cairo_surface_destroy(out);
        sdl.free(argb);
        return nullptr;
    }
    unsigned char* dst = cairo_image_surface_get_data(out);
    int dstStride = cairo_image_surface_get_stride(out);
    const auto* src = static_cast<const unsigned char*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            uint32_t p;
            std::memcpy(&p, src + static_cast<size_t>(y) * argb->pitch + x * 4, 4);
            uint32_t a = p >> 24;
            // Opaque pixels need no change. At alpha 128 a colour of 200 becomes (25600 + 127) /
            // 255 = 100, and at alpha 0 every colour becomes 0.
            if (a != 0xff) {
                auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
                p = (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) | pre(p & 0xff);
            }
            std::memcpy(dst + static_cast<size_t>(y) * dstStride + x * 4, &p, 4);
        }
    }
    sdl.unlock(argb);
    sdl.free(argb);
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

// The callback takes a picture's bytes off cachedBytes_ when its entry goes; sheets need none, as
// they are entered with 0 bytes.
CairoImageLoader::CairoImageLoader(const fs::path& pictureCacheFolder, const fs::path& shippedPictureFolder)
    : cache_(kImageCacheCapacity, [this](const Entry& e) { cachedBytes_ -= e.bytes; }), sheets_(kImageCacheCapacity) {
    if (!pictureCacheFolder.empty()) disk_.emplace(pictureCacheFolder, shippedPictureFolder);
}

std::shared_ptr<CairoBitmap> CairoImageLoader::decode(const std::string& path) {
    bool tooLarge = false;
    cairo_surface_t* surface = nullptr;
    switch (sniff(path, &tooLarge)) {
        case FileKind::Missing: return nullptr;
        case FileKind::Png: surface = tooLarge ? nullptr : decodePng(path); break;
        case FileKind::Jpeg:
            // SDL2_image gets a JPEG only when decodeJpeg calls it unsupported; after other
            // results surface stays as decodeJpeg left it.
            if (decodeJpeg(path, kMaxImageSide, &surface) == JpegResult::Unsupported) surface = decodeWithSdl(path);
            break;
        case FileKind::Other: surface = decodeWithSdl(path); break;
    }
    if (!surface) return nullptr;
    return std::make_shared<CairoBitmap>(surface);
}

std::shared_ptr<Bitmap> CairoImageLoader::load(const std::string& path) { return cached(cache_, path, false); }

std::shared_ptr<Bitmap> CairoImageLoader::loadSheet(const std::string& path) { return cached(sheets_, path, true); }

std::shared_ptr<CairoBitmap> CairoImageLoader::cached(LruCache<std::string, Entry>& cache, const std::string& path,
                                                     bool sheet) {
    // The file is looked at before the cache, so a picture deleted since gives nullptr even if its
    // bitmap is still kept.
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return nullptr;
    auto modified = fs::last_write_time(path, ec);
    if (ec) return nullptr;
    if (Entry* hit = cache.find(path)) {
        if (hit->fileSize == size && hit->modified == modified) return hit->bitmap;
        cache.erase(path);
    }
    // The size and time are taken before decoding: if the file changes either meanwhile, the next
    // call finds a mismatch and reads it again.
    const DecodedPictureCache::Source source{path, size, modified.time_since_epoch().count()};
    // Kept decoded in the folder when it is worth it, mapped from there later.
    auto read = [source, disk = disk_]() -> cairo_surface_t* {
        if (disk) {
            if (cairo_surface_t* kept = disk->find(source)) return kept;
        }
        std::shared_ptr<CairoBitmap> decoded = decode(source.path);
        if (!decoded) return nullptr;
        if (disk) disk->keep(source, decoded->surface());
        // decoded releases its own reference when it goes out of scope, so the caller needs one
        // more.
        return cairo_surface_reference(decoded->surface());
    };
    cairo_surface_t* pixels = read();
    if (!pixels) return nullptr;  // not remembered: the file may be fixed later
    auto bitmap = sheet ? std::make_shared<CairoBitmap>(pixels, read) : std::make_shared<CairoBitmap>(pixels);
    size_t bytes = sheet ? 0 : bitmap->byteSize();
    cache.insert(path, Entry{bitmap, modified, size, bytes});
    cachedBytes_ += bytes;
    // A picture of 8192 by 8192 takes 8192 * 8192 * 4 bytes, exactly the 256 MiB limit, so even
    // the largest can stay, alone. Users of a bitmap share it, so dropping its entry does not end
    // it for them.
    cache_.shrinkWhile([this] { return cachedBytes_ > kImageCacheBytes; });
    return bitmap;
}

}  // namespace platform

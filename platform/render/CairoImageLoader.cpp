#include "platform/render/CairoImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include <array>
#include <cstring>
#include <fstream>

#include "platform/render/CairoBitmap.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", then width and height as big-endian words.
constexpr size_t kPngHeaderBytes = 24;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

enum class FileKind { Missing, Png, Other };

// Reads just the start of the file: PNGs are recognised by their bytes, not
// their names, and their size is checked before anything is allocated.
FileKind sniff(const std::string& path, bool* tooLarge) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileKind::Missing;
    std::array<unsigned char, kPngHeaderBytes> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    size_t got = static_cast<size_t>(in.gcount());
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
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return asArgb32(s);
}

cairo_surface_t* decodeWithSdl(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    if (loaded->w > CairoImageLoader::kMaxImageSide || loaded->h > CairoImageLoader::kMaxImageSide) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // ARGB8888 is one native-endian word per pixel, alpha first: cairo's layout,
    // except that SDL keeps colours straight and cairo wants them premultiplied.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS || SDL_LockSurface(argb) != 0) {
        cairo_surface_destroy(out);
        SDL_FreeSurface(argb);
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
            if (a != 0xff) {
                auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
                p = (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) | pre(p & 0xff);
            }
            std::memcpy(dst + static_cast<size_t>(y) * dstStride + x * 4, &p, 4);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

CairoImageLoader::CairoImageLoader()
    : cache_(kImageCacheCapacity, [this](const Entry& e) { cachedBytes_ -= e.bytes; }) {}

std::shared_ptr<CairoBitmap> CairoImageLoader::decode(const std::string& path) {
    bool tooLarge = false;
    cairo_surface_t* surface = nullptr;
    switch (sniff(path, &tooLarge)) {
        case FileKind::Missing: return nullptr;
        case FileKind::Png: surface = tooLarge ? nullptr : decodePng(path); break;
        case FileKind::Other: surface = decodeWithSdl(path); break;
    }
    if (!surface) return nullptr;
    return std::make_shared<CairoBitmap>(surface);
}

std::shared_ptr<Bitmap> CairoImageLoader::load(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return nullptr;
    auto modified = fs::last_write_time(path, ec);
    if (ec) return nullptr;
    if (Entry* hit = cache_.find(path)) {
        if (hit->fileSize == size && hit->modified == modified) return hit->bitmap;
        cache_.erase(path);
    }
    auto bitmap = decode(path);
    if (!bitmap) return nullptr;  // not remembered: the file may be fixed later
    size_t bytes = bitmap->byteSize();
    cache_.insert(path, Entry{bitmap, modified, size, bytes});
    cachedBytes_ += bytes;
    cache_.shrinkWhile([this] { return cachedBytes_ > kImageCacheBytes; });
    return bitmap;
}

}  // namespace platform

#pragma once
// Decodes picture files into cairo surfaces: PNG through cairo, JPEG through
// libjpeg, the other formats through SDL2_image. A bounded cache by path means a picture
// used on many screens is decoded once; a file changed on disk (a content
// update) is decoded again. With a picture cache folder, large pictures are also
// kept decoded on disk for the next process (DecodedPictureCache).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Image.h"
#include "platform/render/DecodedPictureCache.h"
#include "platform/render/LruCache.h"

namespace platform {

class CairoBitmap;

class CairoImageLoader : public ImageLoader {
public:
    // Decoded pictures are kept in pictureCacheFolder, and also looked for in shippedPictureFolder.
    explicit CairoImageLoader(const std::filesystem::path& pictureCacheFolder = {},
                              const std::filesystem::path& shippedPictureFolder = {});
    // The cache's bookkeeping refers to this loader, so it stays where it was made.
    CairoImageLoader(const CairoImageLoader&) = delete;
    CairoImageLoader& operator=(const CairoImageLoader&) = delete;

    // nullptr when the file is missing, unreadable, too large or does not decode.
    std::shared_ptr<Bitmap> load(const std::string& path) override;
    // A sheet's pixels are let go once the renderer keeps its frames as drawn, and
    // read again (from the picture cache folder, else decoded) to cut a new one. A
    // sheet is a bitmap of its own, never shared with load's.
    std::shared_ptr<Bitmap> loadSheet(const std::string& path) override;

    // Decodes without the cache.
    static std::shared_ptr<CairoBitmap> decode(const std::string& path);

    // Where the picture cache's entries are written (DecodedPictureCache::setWriteRunner).
    void writeCacheEntriesWith(DecodedPictureCache::WriteRunner runner) {
        if (disk_) disk_->setWriteRunner(std::move(runner));
    }

    size_t cachedImages() const { return cache_.size(); }
    size_t cachedBytes() const { return cachedBytes_; }
    void clearCache() { cache_.clear(); }

    // Pictures kept decoded, by count and by memory; the oldest go first.
    static constexpr size_t kImageCacheCapacity = 128;
    static constexpr size_t kImageCacheBytes = 256u << 20;
    // Larger pictures are refused rather than decoded into hundreds of megabytes.
    static constexpr int kMaxImageSide = 8192;

private:
    struct Entry {
        std::shared_ptr<CairoBitmap> bitmap;
        std::filesystem::file_time_type modified;
        std::uintmax_t fileSize = 0;
        size_t bytes = 0;
    };
    // The bitmap of path, from the bounded cache of its kind when the file is unchanged.
    std::shared_ptr<CairoBitmap> cached(LruCache<std::string, Entry>& cache, const std::string& path, bool sheet);

    size_t cachedBytes_ = 0;
    LruCache<std::string, Entry> cache_;
    // Sheets hold their pixels only for a while: they count by number alone.
    LruCache<std::string, Entry> sheets_;
    std::optional<DecodedPictureCache> disk_;
};

}  // namespace platform

#pragma once
// The remote image pool: item pages and list rows ask it for a picture that the
// content names by web address and get a display group at once, showing the
// picture from the cache in the temporary folder or a placeholder. Missing
// pictures of the current pool are fetched in the background, one at a time and
// at most one start per check, and placed in their group when they arrive.
//
// The cache keeps one file per address, named after the whole address, so that the
// sharing service finds the picture of a place under the same name (cacheNameOf). Only a
// 2xx answer that decodes as a picture is kept; a cached file that no longer
// decodes counts as missing, so one bad answer never loses a picture for good.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/host/System.h"
#include "platform/net/HttpTypes.h"

namespace valdoria {

class PropertyMgr;
class UiLib;

// One remote picture of a pool.
struct ImagePoolEntry {
    enum class LoadState { Queued = 0, Loading = 1, Done = 2 };

    // The cache file name, the address's last path element; "" when that is not one
    // plain file name: such a picture is fetched and shown but never kept.
    std::string name;
    std::string webImgPath;
    double width = 0, height = 0;
    // True: the picture covers the whole box; otherwise its height fills the box's height.
    bool maxBox = false;
    // Absent: never to be fetched (offline, or an address that is not http or https).
    std::optional<LoadState> loading;
    // Where the picture goes when it arrives; forgotten by endProcess.
    platform::WeakRef<platform::Group> imgDisplayGroup;

    // Bookkeeping of the pool: the pool and key the entry is filed under, the
    // placeholder to take away, the order of queueing and the fetch in flight.
    std::string poolId, key;
    platform::WeakRef<platform::Group> placeholder;
    std::uint64_t order = 0;
    std::uint64_t fetchId = 0;
    platform::Handle fetch;
};

class ImgLib {
public:
    // The pace of the pool: one look at the current pool per this many milliseconds.
    static constexpr double kCheckIntervalMs = 200;
    static constexpr double kPlaceholderSize = 50;
    // Downloads land here, inside the temporary folder, before they are checked and
    // moved under their cache name; one file per fetch, so no two transfers share one.
    static constexpr const char* kStagingFolder = ".imgLib-downloads";

    // appProps is the settings store (the offline mode).
    ImgLib(platform::System& sys, UiLib& uiLib, const PropertyMgr& appProps);
    ~ImgLib();
    ImgLib(const ImgLib&) = delete;
    ImgLib& operator=(const ImgLib&) = delete;

    static constexpr const char* kCachePrefix = "pic-";
    static constexpr std::size_t kMaxExtension = 5;
    // The name a picture of this address is cached under in the temporary folder: one
    // plain file name for every address; nothing for an empty one.
    static std::optional<std::string> cacheNameOf(std::string_view url);

    // Creates the pool when it does not exist, and makes it current.
    void setCurrentPoolId(const std::string& poolId);
    // A group holding the picture (from the cache) or its placeholder, filling the box
    // (0, 0)-(width, height). It goes into parent (nullptr: the stage's scene layer) for
    // the caller to place. No address, or an empty one, gives an empty group.
    platform::Group* addImage(const std::optional<std::string>& url, const std::string& poolId, double width,
                              double height, const std::string& placeholder, bool maxBox,
                              platform::Group* parent = nullptr);
    // Starts the repeating check of the current pool.
    void startProcess();
    // Stops the check and detaches the current pool's entries from their groups; queued
    // entries stay queued, and a fetch in flight still fills the cache.
    void endProcess();
    // Starts the fetch of one entry (the check calls it).
    void loadImage(ImagePoolEntry& entry);
    // Deletes the cached file of each entry of the pool, then the pool (cancelling its fetches).
    void flushAllImages(const std::string& poolId);

    // --- Module state, read by tests and the sharing service.
    std::map<std::string, std::map<std::string, ImagePoolEntry>> imgPool;
    std::string currentPoolId;
    platform::Handle imgTimerId;

private:
    void onCheck();
    void onFetched(const std::string& poolId, const std::string& key, std::uint64_t fetchId,
                   const std::filesystem::path& staged, const platform::DownloadResult& result);
    // The entry's picture from the cache, detached; nullptr when it is not cached, or
    // when the cached file does not decode (the file is then removed).
    std::unique_ptr<platform::Image> cachedPicture(ImagePoolEntry& entry);
    // The picture of a file of the temporary folder, detached; nullptr when it does not decode.
    std::unique_ptr<platform::Image> decode(const std::string& relativeName);
    void place(ImagePoolEntry& entry, platform::Group* group, std::unique_ptr<platform::Image> picture);
    // Removes a file of the temporary folder (never a folder).
    void removeCacheFile(const std::string& relativeName);
    bool fetchingName(const std::string& name) const;
    bool online() const;

    platform::System& sys_;
    UiLib& uiLib_;
    const PropertyMgr& appProps_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextFetchId_ = 1;
};

}  // namespace valdoria

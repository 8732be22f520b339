#include "app/libs/imgLib.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/libs/propertyMgr.h"
#include "app/libs/uiLib.h"
#include "platform/core/Console.h"
#include "platform/net/Url.h"
#include "platform/storage/Folders.h"

namespace valdoria {

namespace fs = std::filesystem;
using LoadState = ImagePoolEntry::LoadState;

namespace {

constexpr const char* kOfflineModeKey = "offlineMode";
constexpr const char* kOnline = "no";

// Something at path that is not a folder: a file, or a link planted there.
bool isFileLike(const fs::path& path) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

}  // namespace

ImgLib::ImgLib(platform::System& sys, UiLib& uiLib, const PropertyMgr& appProps)
    : sys_(sys), uiLib_(uiLib), appProps_(appProps) {}

ImgLib::~ImgLib() = default;

std::optional<std::string> ImgLib::cacheNameOf(std::string_view url) {
    if (url.empty()) return std::nullopt;
    // The whole address decides the name: two pictures whose addresses end alike get two
    // files. A 64-bit FNV-1a digest keeps it short; the extension of the last element,
    // when it is a plain one, stays for whoever looks into the folder.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char ch : url) {
        hash ^= ch;
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    std::string name = std::string(kCachePrefix) + digits;
    const std::string last = platform::lastPathElement(url);
    const auto dot = last.rfind('.');
    if (platform::isPlainFileName(last) && dot != std::string::npos && last.size() - dot <= kMaxExtension + 1) {
        const std::string extension = last.substr(dot);
        if (std::all_of(extension.begin() + 1, extension.end(), [](unsigned char c) { return std::isalnum(c); }))
            name += extension;
    }
    return name;
}

void ImgLib::setCurrentPoolId(const std::string& poolId) {
    imgPool[poolId];
    currentPoolId = poolId;
}

platform::Group* ImgLib::addImage(const std::optional<std::string>& url, const std::string& poolId, double width,
                                  double height, const std::string& placeholder, bool maxBox, platform::Group* parent) {
    platform::Display& display = sys_.display();
    platform::Group* group = display.newGroup(parent);
    if (!url || url->empty()) return group;

    auto& pool = imgPool[poolId];
    std::optional<std::string> name = cacheNameOf(*url);
    std::string key = name.value_or(*url);
    // The entry of the same name is replaced by a fresh one, so a picture that failed is
    // tried again; one still downloading is kept going for the new entry below.
    auto previous = pool.extract(key);
    ImagePoolEntry& entry = pool[key];
    entry.name = name.value_or("");
    entry.webImgPath = *url;
    entry.width = width;
    entry.height = height;
    entry.maxBox = maxBox;
    entry.poolId = poolId;
    entry.key = key;
    entry.order = nextOrder_++;

    if (auto picture = cachedPicture(entry)) {
        entry.loading = LoadState::Done;
        place(entry, group, std::move(picture));
        return group;
    }

    platform::Group* holder = display.newGroup(group);
    platform::Rect* box = display.newRect(holder, 0, 0, width, height);
    box->anchorX = box->anchorY = 0;
    box->setFillColor({0, 0, 0, 0});
    if (platform::Image* icon =
            display.newImageRect(holder, placeholder, platform::BaseDir::Resource, kPlaceholderSize, kPlaceholderSize)) {
        icon->x = width / 2;
        icon->y = height / 2;
        icon->setFillColor(uiLib_.stdDisplayText);
    }
    entry.placeholder = holder;

    if (online() && platform::isHttpUrl(*url)) {
        entry.loading = LoadState::Queued;
        entry.imgDisplayGroup = group;
        if (previous && previous.mapped().loading == LoadState::Loading) {
            entry.loading = LoadState::Loading;
            entry.fetchId = previous.mapped().fetchId;
            entry.fetch = std::move(previous.mapped().fetch);
        }
    }
    return group;
}

void ImgLib::startProcess() {
    if (currentPoolId.empty()) platform::consoleLog("imgLib: startProcess with no current pool");
    imgTimerId = sys_.loop().setInterval(kCheckIntervalMs, [this] { onCheck(); });
}

void ImgLib::endProcess() {
    imgTimerId.cancel();
    auto pool = imgPool.find(currentPoolId);
    if (pool == imgPool.end()) return;
    for (auto& [key, entry] : pool->second) entry.imgDisplayGroup = {};
}

void ImgLib::onCheck() {
    auto found = imgPool.find(currentPoolId);
    if (found == imgPool.end()) return;
    auto& pool = found->second;
    if (std::any_of(pool.begin(), pool.end(), [](const auto& e) { return e.second.loading == LoadState::Loading; })) {
        return;
    }
    // The oldest queued entry first, so that pictures appear in the order the screen
    // asked for them. One whose file another pool is downloading waits its turn.
    ImagePoolEntry* next = nullptr;
    for (auto& [key, entry] : pool) {
        if (entry.loading != LoadState::Queued) continue;
        if (!entry.name.empty() && fetchingName(entry.name)) continue;
        if (!next || entry.order < next->order) next = &entry;
    }
    if (!next) return;
    // Another pool may have cached the file since this entry was queued: no request then.
    if (auto picture = cachedPicture(*next)) {
        next->loading = LoadState::Done;
        platform::Group* group = next->imgDisplayGroup.get();
        if (group && group->stage()) place(*next, group, std::move(picture));
        return;
    }
    loadImage(*next);
}

void ImgLib::loadImage(ImagePoolEntry& entry) {
    entry.loading = LoadState::Loading;
    entry.fetchId = nextFetchId_++;
    fs::path staged = sys_.folders().temporary / kStagingFolder / ("fetch-" + std::to_string(entry.fetchId));
    std::error_code ec;
    fs::create_directories(staged.parent_path(), ec);
    if (ec) {
        platform::consoleLog("imgLib: cannot prepare " + staged.parent_path().string() + ": " + ec.message());
        entry.loading = LoadState::Done;
        return;
    }
    entry.fetch = sys_.http().download(
        entry.webImgPath, staged, {},
        [this, poolId = entry.poolId, key = entry.key, id = entry.fetchId, staged](const platform::DownloadResult& r) {
            onFetched(poolId, key, id, staged, r);
        });
}

void ImgLib::onFetched(const std::string& poolId, const std::string& key, std::uint64_t fetchId,
                       const fs::path& staged, const platform::DownloadResult& result) {
    std::error_code ec;
    ImagePoolEntry* entry = nullptr;
    if (auto pool = imgPool.find(poolId); pool != imgPool.end()) {
        if (auto it = pool->second.find(key); it != pool->second.end() && it->second.fetchId == fetchId) {
            entry = &it->second;
        }
    }
    // Dropping an entry cancels its fetch, so a result without its entry is only a
    // safety net: nothing is kept then.
    if (!entry) {
        fs::remove(staged, ec);
        return;
    }
    // Done whatever the outcome: the next building of the screen tries again.
    entry->loading = LoadState::Done;
    entry->fetch.detach();
    if (!result.ok) {
        platform::consoleLog("imgLib: no picture from " + entry->webImgPath + ": " + result.errorMessage);
        fs::remove(staged, ec);
        return;
    }

    std::string relativeName = (fs::path(kStagingFolder) / staged.filename()).string();
    if (!entry->name.empty()) {
        // The name is one plain file name, so the cache file stays inside the folder.
        fs::rename(staged, sys_.folders().temporary / entry->name, ec);
        if (ec) {
            platform::consoleLog("imgLib: cannot keep " + entry->name + ": " + ec.message());
            fs::remove(staged, ec);
            return;
        }
        relativeName = entry->name;
    }
    auto picture = decode(relativeName);
    if (!picture) {
        platform::consoleLog("imgLib: the answer of " + entry->webImgPath + " is not a picture");
        removeCacheFile(relativeName);
        return;
    }
    if (entry->name.empty()) fs::remove(staged, ec);

    platform::Group* group = entry->imgDisplayGroup.get();
    // A group that left the display (its screen was removed) gets nothing; the file stays cached.
    if (group && group->stage()) place(*entry, group, std::move(picture));
}

std::unique_ptr<platform::Image> ImgLib::cachedPicture(ImagePoolEntry& entry) {
    if (entry.name.empty()) return nullptr;
    if (!isFileLike(sys_.folders().temporary / entry.name)) return nullptr;
    auto picture = decode(entry.name);
    if (!picture) {
        platform::consoleLog("imgLib: the cached " + entry.name + " is not a picture any more; fetching it again");
        removeCacheFile(entry.name);
    }
    return picture;
}

std::unique_ptr<platform::Image> ImgLib::decode(const std::string& relativeName) {
    platform::Group scratch;
    platform::Image* image = sys_.display().newImage(&scratch, relativeName, platform::BaseDir::Temporary);
    if (!image || image->width() <= 0 || image->height() <= 0) return nullptr;
    std::unique_ptr<platform::DisplayObject> owned = scratch.release(image);
    return std::unique_ptr<platform::Image>(static_cast<platform::Image*>(owned.release()));
}

void ImgLib::place(ImagePoolEntry& entry, platform::Group* group, std::unique_ptr<platform::Image> picture) {
    if (platform::Group* holder = entry.placeholder.get()) holder->removeSelf();
    entry.placeholder = {};
    const double w = entry.width, h = entry.height;
    const double pw = picture->width(), ph = picture->height();
    auto* frame = group->insert(std::make_unique<platform::Container>(w, h));
    frame->anchorX = frame->anchorY = 0;
    const double scale = entry.maxBox ? std::max(w / pw, h / ph) : h / ph;
    picture->anchorX = picture->anchorY = 0.5;
    picture->x = w / 2;
    picture->y = h / 2;
    picture->xScale = picture->yScale = scale;
    frame->insert(std::move(picture));
}

void ImgLib::removeCacheFile(const std::string& relativeName) {
    auto path = sys_.folders().join(platform::BaseDir::Temporary, relativeName);
    std::error_code ec;
    if (path && isFileLike(*path)) fs::remove(*path, ec);
}

bool ImgLib::fetchingName(const std::string& name) const {
    for (const auto& [poolId, pool] : imgPool) {
        for (const auto& [key, entry] : pool) {
            if (entry.name == name && entry.loading == LoadState::Loading) return true;
        }
    }
    return false;
}

bool ImgLib::online() const { return appProps_.get(kOfflineModeKey, kOnline) == kOnline; }

void ImgLib::flushAllImages(const std::string& poolId) {
    auto pool = imgPool.find(poolId);
    if (pool == imgPool.end()) return;
    for (const auto& [key, entry] : pool->second) {
        if (!entry.name.empty()) removeCacheFile(entry.name);
    }
    imgPool.erase(pool);
}

}  // namespace valdoria

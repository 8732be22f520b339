// Packing: an archive file is built under a temporary name beside zipPath and renamed
// over it once libzip has written it completely; an archive in memory is built in a
// buffer of libzip's and copied out.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Zip.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kZipFileMode = 0644;
constexpr zip_int64_t kWholeFile = -1;  // zip_source_file length meaning "to the end"
// Files given in memory make an archive that is sent at once: the fastest level packs a
// backup of the user databases about four times faster than the default, for a sixth
// more bytes (4 KB instead of 3.5 for 500 marks and 20 trips).
constexpr zip_uint32_t kSentDeflateLevel = 1;
constexpr zip_uint32_t kFileAttributes = (S_IFREG | 0644u) << 16;
constexpr zip_uint32_t kFolderAttributes = (S_IFDIR | 0755u) << 16;
// The end-of-central-directory record alone: libzip writes no file at all for an empty archive.
constexpr char kEmptyZip[22] = {'P', 'K', 5, 6};

struct PackItem {
    std::string name;                    // entry name, '/'-separated; folders end without '/'
    fs::path source;                     // empty for a folder or bytes
    const std::string* bytes = nullptr;  // the content, for a file given in memory
};

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool syncFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool addItem(zip_t* archive, const PackItem& item, std::string* error) {
    if (auto problem = entryNameProblem(item.name)) {
        return fail(error, "\"" + item.name + "\" cannot be packed: " + *problem);
    }
    zip_int64_t index = -1;
    const bool isFolder = item.source.empty() && !item.bytes;
    if (isFolder) {
        index = libzip().zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
        // The bytes stay the caller's until the archive is closed: libzip reads them then.
        zip_source_t* source = item.bytes ? libzip().zip_source_buffer(archive, item.bytes->data(), item.bytes->size(), 0)
                                          : libzip().zip_source_file(archive, item.source.c_str(), 0, kWholeFile);
        if (source) {
            index = libzip().zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) libzip().zip_source_free(source);
        }
    }
    if (index < 0) return fail(error, "cannot add \"" + item.name + "\": " + libzip().zip_strerror(archive));
    zip_uint32_t attributes = isFolder ? kFolderAttributes : kFileAttributes;
    libzip().zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, attributes);
    if (item.bytes) {
        libzip().zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kSentDeflateLevel);
    }
    return true;
}

// Adds every item, or discards the archive at the first that fails.
bool addItems(zip_t* archive, const std::vector<PackItem>& items, std::string* error) {
    for (const auto& item : items) {
        if (!addItem(archive, item, error)) {
            libzip().zip_discard(archive);
            return false;
        }
    }
    return true;
}

// The whole content of a source that libzip has written.
std::optional<std::string> readSource(zip_source_t* source) {
    if (libzip().zip_source_open(source) < 0) return std::nullopt;
    std::optional<std::string> bytes;
    if (libzip().zip_source_seek(source, 0, SEEK_END) == 0) {
        const zip_int64_t size = libzip().zip_source_tell(source);
        if (size >= 0 && libzip().zip_source_seek(source, 0, SEEK_SET) == 0) {
            std::string out(static_cast<std::size_t>(size), '\0');
            if (libzip().zip_source_read(source, out.data(), out.size()) == size) bytes = std::move(out);
        }
    }
    libzip().zip_source_close(source);
    return bytes;
}

bool writeZip(const std::vector<PackItem>& items, const fs::path& zipPath, std::string* error) {
    const fs::path target = fs::absolute(zipPath);
    if (!libzip().error.empty()) return fail(error, "cannot write " + target.string() + ": " + libzip().error);
    std::string pattern = hiddenSibling(target, ".tmp-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a file beside " + target.string() + ": " + std::strerror(errno));
    ::close(fd);
    const fs::path temp(buf.data());
    auto discard = [&](const std::string& why) {
        ::unlink(temp.c_str());
        return fail(error, why);
    };

    int code = 0;
    zip_t* archive = libzip().zip_open(temp.c_str(), ZIP_TRUNCATE, &code);
    if (!archive) return discard("cannot start " + target.string());
    if (!addItems(archive, items, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (libzip().zip_close(archive) != 0) {
        std::string why = libzip().zip_strerror(archive);
        libzip().zip_discard(archive);
        return discard("cannot write " + target.string() + ": " + why);
    }
    if (items.empty()) {
        ::unlink(temp.c_str());
        return writeFileAtomic(target, std::string_view(kEmptyZip, sizeof kEmptyZip),
                               static_cast<fs::perms>(kZipFileMode), error);
    }
    ::chmod(temp.c_str(), kZipFileMode);
    if (!syncFile(temp)) return discard("cannot sync " + temp.string());
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        return discard("cannot replace " + target.string() + ": " + std::strerror(errno));
    }
    syncFolder(target.parent_path());
    return true;
}

}  // namespace

bool Zip::pack(const fs::path& sourceFolder, const fs::path& zipPath, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) return fail(error, sourceFolder.string() + " is not a folder");
    std::vector<PackItem> items;
    for (fs::recursive_directory_iterator it(sourceFolder, ec), end; !ec && it != end; it.increment(ec)) {
        auto status = it->symlink_status(ec);
        std::string name = it->path().lexically_relative(sourceFolder).generic_string();
        if (fs::is_directory(status)) {
            items.push_back({name, {}});
        } else if (fs::is_regular_file(status)) {
            items.push_back({name, it->path()});
        }
    }
    if (ec) return fail(error, "cannot list " + sourceFolder.string() + ": " + ec.message());
    // Sorted names make the same folder give the same archive.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (auto& item : items) {
        if (item.source.empty()) item.name += '/';
    }
    return writeZip(items, zipPath, error);
}

std::optional<std::string> Zip::packInMemory(const std::vector<std::pair<std::string, std::string>>& files,
                                            std::string* error) {
    auto failed = [error](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (files.empty()) return std::string(kEmptyZip, sizeof kEmptyZip);
    std::vector<PackItem> items;
    for (const auto& [name, bytes] : files) items.push_back({name, {}, &bytes});
    if (!libzip().error.empty()) return failed("cannot make an archive: " + libzip().error);
    zip_error_t why;
    libzip().zip_error_init(&why);
    zip_source_t* buffer = libzip().zip_source_buffer_create(nullptr, 0, 0, &why);
    if (!buffer) {
        libzip().zip_error_fini(&why);
        return failed("cannot start an archive in memory");
    }
    zip_t* archive = libzip().zip_open_from_source(buffer, ZIP_TRUNCATE, &why);
    if (!archive) {
        std::string reason = libzip().zip_error_strerror(&why);
        libzip().zip_error_fini(&why);
        libzip().zip_source_free(buffer);
        return failed("cannot start an archive in memory: " + reason);
    }
    libzip().zip_error_fini(&why);
    // Kept past the archive's close, which would otherwise free it with the archive.
    libzip().zip_source_keep(buffer);
    std::unique_ptr<zip_source_t, decltype(libzip().zip_source_free)> kept(buffer, libzip().zip_source_free);
    if (!addItems(archive, items, error)) return std::nullopt;
    if (libzip().zip_close(archive) != 0) {
        std::string reason = libzip().zip_strerror(archive);
        libzip().zip_discard(archive);
        return failed("cannot write the archive: " + reason);
    }
    auto bytes = readSource(buffer);
    if (!bytes) return failed("cannot read the archive back: " + std::string(libzip().zip_error_strerror(libzip().zip_source_error(buffer))));
    return bytes;
}

bool Zip::pack(const fs::path& baseFolder, const std::vector<std::string>& names, const fs::path& zipPath,
               std::string* error) {
    std::vector<PackItem> items;
    for (const auto& name : names) {
        auto path = safeJoin(baseFolder, name);
        std::error_code ec;
        if (!path || !fs::is_regular_file(fs::symlink_status(*path, ec))) {
            return fail(error, "\"" + name + "\" is not a file inside " + baseFolder.string());
        }
        items.push_back({fs::path(name).lexically_normal().generic_string(), *path});
    }
    return writeZip(items, zipPath, error);
}

}  // namespace platform

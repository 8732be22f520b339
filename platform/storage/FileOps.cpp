/*
 * Carries out listing, removal, copying and folder creation on names given relative to one of the
 * base folders. Each operation that takes a name first passes it through resolve, which gives
 * either a full path or a refusal, and only then touches the disk. Failures in the writing
 * operations go through complain, while a listing that fails after its name was accepted returns
 * nothing without a console line. Type checks mostly use symlink_status, so a link is judged as a
 * link and not as its target; the source of a copy is the exception.
 */
#include "platform/storage/FileOps.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/storage/AtomicFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunkBytes = 64 * 1024;

// Always returns false, so a caller can report and fail in one statement. The views need not end
// in a null byte, hence the explicit lengths in the format.
bool complain(std::string_view op, std::string_view name, std::string_view why) {
    std::fprintf(stderr, "[storage] %.*s \"%.*s\": %.*s\n", static_cast<int>(op.size()), op.data(),
                 static_cast<int>(name.size()), name.data(), static_cast<int>(why.size()), why.data());
    return false;
}

// The path of name in dir, or nothing (with a console line) when it is refused.
std::optional<fs::path> resolve(const Folders& folders, BaseDir dir, std::string_view name, std::string_view op,
                                bool forWriting) {
    // Only writing is refused here, so copyFile can still take its source from the resource
    // folder.
    if (forWriting && dir == BaseDir::Resource) {
        complain(op, name, "the resource folder is read-only");
        return std::nullopt;
    }
    auto path = folders.join(dir, name);
    if (!path) complain(op, name, "the name leaves its folder");
    return path;
}

std::optional<std::vector<FolderEntry>> listPath(const fs::path& folder) {
    std::error_code ec;
    // A link to a folder is not a folder by this test, so its target is not listed.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return std::nullopt;
    std::vector<FolderEntry> entries;
    // An error in opening or advancing ends the loop just as the last entry does; the check of ec
    // afterwards tells the two apart, so a partial listing is never returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // is_directory follows links, so a link to a folder needs the second test to be counted as
        // a file.
        bool isFolder = it->is_directory(typeEc) && !it->is_symlink(typeEc);
        entries.push_back({it->path().filename().string(), isFolder});
    }
    if (ec) return std::nullopt;
    // Directory iteration has no specified order, so sorting is what makes the result repeatable.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const Folders& folders, BaseDir dir, std::string_view name) {
    auto path = resolve(folders, dir, name, "listFolder", false);
    if (!path) return std::nullopt;
    return listPath(*path);
}

std::optional<std::vector<FolderEntry>> listFolder(const Folders& folders, BaseDir dir) {
    return listPath(folders.base(dir));
}

bool removeFile(const Folders& folders, BaseDir dir, std::string_view name) {
    auto path = resolve(folders, dir, name, "removeFile", true);
    if (!path) return false;
    std::error_code ec;
    // The link itself is examined, so a dangling link still exists here and can be removed, and a
    // link to a folder is removed without touching the folder.
    auto status = fs::symlink_status(*path, ec);
    if (!fs::exists(status)) return complain("removeFile", name, "no such file");
    // fs::remove would also delete an empty folder, so folders have to be turned away first.
    if (fs::is_directory(status)) return complain("removeFile", name, "is a folder");
    if (!fs::remove(*path, ec)) return complain("removeFile", name, ec.message());
    return true;
}

bool removeFolderTree(const Folders& folders, BaseDir dir, std::string_view name) {
    auto path = resolve(folders, dir, name, "removeFolderTree", true);
    if (!path) return false;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(*path, ec))) return complain("removeFolderTree", name, "not a folder");
    // Success is judged by ec alone. The removal is not atomic: an error partway can leave a tree
    // with some of its entries already gone.
    fs::remove_all(*path, ec);
    if (ec) return complain("removeFolderTree", name, ec.message());
    return true;
}

bool copyFile(const Folders& folders, BaseDir fromDir, std::string_view fromName, BaseDir toDir,
              std::string_view toName) {
    // Both names are resolved before either is tested, so two refused names print two lines.
    auto from = resolve(folders, fromDir, fromName, "copyFile", false);
    auto to = resolve(folders, toDir, toName, "copyFile", true);
    if (!from || !to) return false;
    std::error_code ec;
    // Links are followed here: copying a link copies the content and permissions of the file it
    // points to.
    auto status = fs::status(*from, ec);
    if (!fs::is_regular_file(status)) return complain("copyFile", fromName, "not a file");
    std::ifstream in(*from, std::ios::binary);
    if (!in) return complain("copyFile", fromName, "cannot be opened");
    AtomicWriter out(*to, status.permissions());
    std::string chunk(kCopyChunkBytes, '\0');
    // The last read usually comes up short and puts the stream in a failed state, yet its bytes
    // still count, so gcount decides and not the stream. A 150 KiB file gives 64, 64 and 22 KiB,
    // then the loop ends; an empty file gives one read of 0 bytes and goes on to commit.
    while (out.isOpen() && in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (in.gcount() > 0 && !out.append(std::string_view(chunk.data(), static_cast<size_t>(in.gcount())))) break;
    }
    // Checked before commit(), so a source that was read only in part is not published.
    if (in.bad()) return complain("copyFile", fromName, "read error");
    if (!out.isOpen() || !out.commit()) return complain("copyFile", toName, out.error());
    return true;
}

bool makeFolders(const Folders& folders, BaseDir dir, std::string_view name) {
    auto path = resolve(folders, dir, name, "makeFolders", true);
    if (!path) return false;
    // Normalising the name first means that "a/../b" creates only b, not a.
    std::string error;
    // join() has accepted the name, so its normal form has no ".." left in it.
    if (!makeFoldersInside(folders.base(dir), fs::path(name).lexically_normal(), &error)) {
        return complain("makeFolders", name, error);
    }
    return true;
}

// Folders made before a failure stay in place. The base must already exist, since only the parts
// below it are created.
bool makeFoldersInside(const fs::path& base, const fs::path& relative, std::string* error) {
    fs::path current = base;
    for (const auto& part : relative) {
        if (part.empty() || part == ".") continue;
        // Checked here as well because callers may pass a path that join() never saw. Appending a
        // rooted part would replace current altogether instead of extending it.
        if (part == ".." || part.has_root_path()) {
            if (error) *error = "the path leaves its folder";
            return false;
        }
        current /= part;
        std::error_code ec;
        // Looking at the link itself makes a link to a folder fall into the "is not a folder"
        // branch below.
        auto status = fs::symlink_status(current, ec);
        if (fs::is_directory(status)) continue;
        if (fs::exists(status)) {
            if (error) *error = current.string() + " is not a folder";
            return false;
        }
        // False with a clear ec means the folder appeared after the check above, which counts as
        // success.
        if (!fs::create_directory(current, ec) && ec) {
            if (error) *error = "cannot create " + current.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace platform

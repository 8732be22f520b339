/*
 * Lays out the base folders, checks that a root can really hold them, and turns names into paths
 * that stay textually inside a base. Folders::join picks the base and leaves the checking to
 * safeJoin, which refuses a name by returning nothing.
 */
#include "platform/storage/Folders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace fs = std::filesystem;

// Creation errors are dropped here, so a returned Folders does not prove that its folders exist;
// dataRootProblem tests that.
Folders Folders::underRoot(const fs::path& root, const fs::path& resource) {
    Folders f{resource, root / "documents", root / "tmp", root / "caches"};
    std::error_code ec;
    fs::create_directories(f.documents, ec);
    fs::create_directories(f.temporary, ec);
    fs::create_directories(f.caches, ec);
    return f;
}

std::optional<std::string> dataRootProblem(const fs::path& root) {
    const Folders f = Folders::underRoot(root, {});
    for (const fs::path& folder : {f.documents, f.temporary, f.caches}) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder and cannot be made one";
        // Rights alone do not tell (a read-only disk, a full one): a real write does.
        std::string probe = (folder / ".write-check-XXXXXX").string();
        int fd = ::mkstemp(probe.data());
        if (fd < 0) return "cannot write in " + folder.string() + ": " + std::strerror(errno);
        bool written = ::write(fd, "x", 1) == 1;
        // Saved at once, because close and unlink may overwrite errno before the message is built.
        int writeErrno = errno;
        ::close(fd);
        ::unlink(probe.c_str());
        if (!written) return "cannot write in " + folder.string() + ": " + std::strerror(writeErrno);
    }
    return std::nullopt;
}

const fs::path& Folders::base(BaseDir dir) const {
    switch (dir) {
        case BaseDir::Resource: return resource;
        case BaseDir::Documents: return documents;
        case BaseDir::Temporary: return temporary;
        case BaseDir::Caches: return caches;
    }
    // Reached only by a value outside the four enumerators.
    return documents;
}

std::optional<fs::path> Folders::join(BaseDir dir, std::string_view name) const {
    return safeJoin(base(dir), name);
}

std::optional<fs::path> safeJoin(const fs::path& base, std::string_view name) {
    // An embedded null would cut the path short once it is passed to the system as a C string.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path rel(name);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // Walk the parts: the depth below base may never go under zero.
    int depth = 0;
    // For "a/../../b" the depth runs 1, 0, -1 and the name is refused; "a/../b" runs 1, 0, 1 and
    // gives base/b.
    for (const auto& part : rel) {
        if (part == "..") {
            if (--depth < 0) return std::nullopt;
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    if (depth == 0) return std::nullopt;  // names base itself ("." or "a/..")
    // The result is worked out from the text alone, so the path need not exist.
    return (base / rel).lexically_normal();
}

bool isPlainFileName(std::string_view name) {
    // A backslash is refused too, even where the file system would allow it in a name.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace platform

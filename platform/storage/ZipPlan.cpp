/*
 * Opens a zip through libzip and turns its list of entries into a plan, without extracting any
 * data. openZipForReading yields the owned handle; planArchive then walks the entries by index,
 * putting the raw name to entryNameProblem and the recorded attributes to kindProblem before it
 * adds up sizes and stores the entry. Both helpers answer with a reason or nothing, and
 * planArchive stops at the first reason, prefixed with the entry's name. Files that clash with
 * folders are looked for in a second pass, because a later entry can turn an earlier file's name
 * into a folder.
 */
#include "platform/storage/ZipPlan.h"

#include <sys/stat.h>

#include <set>

namespace platform {

namespace {

constexpr std::size_t kMaxNameBytes = 1024;
constexpr std::size_t kMaxPartBytes = 255;
// MS-DOS attribute bits that the low byte of the external attributes carries for every system.
constexpr zip_uint32_t kDosDirectory = 0x10;
constexpr zip_uint32_t kDosReparsePoint = 0x400;  // how Windows archivers record links
constexpr int kUnixModeShift = 16;

// A null error means the caller wants no reason. The callers here ignore the returned false and
// return their own empty result.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// A link, a device or a pipe in an entry's recorded mode; plain files and folders are fine.
std::optional<std::string> kindProblem(zip_t* archive, zip_uint64_t index, bool isFolder) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (libzip().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return "its attributes cannot be read";
    }
    // For these systems the upper 16 bits hold a Unix st_mode. For example, 0xA1FF0000 shifts down
    // to 0xA1FF, and masking with S_IFMT leaves 0xA000, which is S_IFLNK.
    if (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X) {
        mode_t type = (attributes >> kUnixModeShift) & S_IFMT;
        if (type == S_IFLNK) return "it is a symbolic link";
        // A type of 0 means that no file type was recorded; such an entry passes, and its name
        // alone decides whether it is a folder.
        if (type != 0 && type != S_IFREG && type != S_IFDIR) return "it is not a plain file or folder";
        if (type == S_IFDIR && !isFolder) return "it is a folder without a trailing '/'";
        if (type == S_IFREG && isFolder) return "it is a file named like a folder";
    }
    if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT) {
        if (attributes & kDosReparsePoint) return "it is a link";
        if ((attributes & kDosDirectory) && !isFolder) return "it is a folder without a trailing '/'";
    }
    return std::nullopt;
}

}  // namespace

ZipArchivePtr openZipForReading(const std::filesystem::path& zipPath, std::string* error) {
    // The error_code overload reports a missing file as a reason instead of throwing.
    std::error_code ec;
    auto size = std::filesystem::file_size(zipPath, ec);
    if (ec) {
        fail(error, "cannot open " + zipPath.string() + ": " + ec.message());
        return nullptr;
    }
    if (size == 0) {
        fail(error, zipPath.string() + " is empty, not a zip archive");
        return nullptr;
    }
    // A failure already recorded in libzip() is reported here, before the first call is made
    // through it.
    if (!libzip().error.empty()) {
        fail(error, "cannot read " + zipPath.string() + ": " + libzip().error);
        return nullptr;
    }
    int code = 0;
    zip_t* archive = libzip().zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t ze;
        libzip().zip_error_init_with_code(&ze, code);
        // The text belongs to ze, so it is copied into a string before zip_error_fini releases it.
        std::string why = libzip().zip_error_strerror(&ze);
        libzip().zip_error_fini(&ze);
        fail(error, zipPath.string() + " is not a readable zip archive (" + why + ")");
        return nullptr;
    }
    // From here the pointer owns the archive, and ZipCloser discards it, so closing never writes
    // anything back.
    return ZipArchivePtr(archive);
}

std::optional<std::string> entryNameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameBytes) return "the name is too long";
    // The bytes are read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative and be refused as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "the name has a control character";
        if (c == '\\') return "the name has a backslash";
        if (c == ':') return "the name has a colon (a drive letter or stream)";
    }
    if (name.front() == '/') return "the name is an absolute path";
    std::string_view rest = name;
    // Only one slash is dropped: "a/b/" splits into "a" and "b", while "a//" leaves "a/", whose
    // last part is empty and refused.
    if (rest.back() == '/') rest.remove_suffix(1);  // a folder entry
    while (true) {
        size_t slash = rest.find('/');
        // Without a further slash, substr takes all that remains, so the last part is checked too
        // before the loop ends.
        std::string_view part = rest.substr(0, slash);
        if (part.empty()) return "the name has an empty part";
        if (part == "." || part == "..") return "the name has a \".\" or \"..\" part";
        if (part.size() > kMaxPartBytes) return "a part of the name is too long";
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return std::nullopt;
}

std::optional<ZipPlan> planArchive(zip_t* archive, const ZipLimits& limits, std::string* error) {
    zip_int64_t count = libzip().zip_get_num_entries(archive, 0);
    if (count < 0) {
        fail(error, "the archive's entries cannot be counted");
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
        fail(error, "the archive has too many entries (" + std::to_string(count) + ")");
        return std::nullopt;
    }
    ZipPlan plan;
    std::set<std::string> names;
    std::set<std::string> folders;  // every folder the entries need, named or implied by a path
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* raw = libzip().zip_get_name(archive, i, 0);
        // Building a string from a null pointer is undefined, so an unreadable name becomes "" and
        // refuse can still quote it.
        std::string name = raw ? raw : "";
        auto refuse = [&](const std::string& why) {
            fail(error, "entry \"" + name + "\" is refused: " + why);
            return std::nullopt;
        };
        if (!raw) return refuse("its name cannot be read");
        if (auto problem = entryNameProblem(name)) return refuse(*problem);
        // back() needs a non-empty name, which entryNameProblem has ensured. Dropping the slash
        // gives the file "a" and the folder "a/" the same key in names, so having both counts as a
        // duplicate.
        bool isFolder = name.back() == '/';
        if (isFolder) name.pop_back();
        if (auto problem = kindProblem(archive, i, isFolder)) return refuse(*problem);

        zip_stat_t st;
        libzip().zip_stat_init(&st);
        // The call can succeed with fields left unset, so a field is read only after its valid
        // bit. The size is required because the limits depend on it.
        if (libzip().zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            return refuse("its size cannot be read");
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            return refuse("it is encrypted");
        }
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !libzip().zip_compression_method_supported(st.comp_method, 0)) {
            return refuse("its compression method is not supported");
        }
        if (isFolder && st.size != 0) return refuse("a folder entry has data");
        if (st.size > limits.maxEntryBytes) return refuse("it is too large");
        // The total is checked after each addition, so under the default limits it cannot pass 5
        // GiB before an entry is refused, far below where 64 bits would wrap.
        plan.totalBytes += st.size;
        if (plan.totalBytes > limits.maxTotalBytes) return refuse("the archive unpacks to too many bytes");

        if (!names.insert(name).second) return refuse("the name appears twice");
        if (isFolder) folders.insert(name);
        // Adds each parent folder: "a/b/c.txt" yields "a" and "a/b", whether or not the archive
        // lists them itself.
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
            folders.insert(name.substr(0, slash));
        }
        plan.entries.push_back({i, name, isFolder, st.size});
    }
    // Needs the full set of folders: with the file "a" followed by "a/b", the clash exists only
    // once the second entry has been read.
    for (const auto& entry : plan.entries) {
        if (!entry.isFolder && folders.count(entry.name)) {
            fail(error, "entry \"" + entry.name + "\" is refused: it is both a file and a folder");
            return std::nullopt;
        }
    }
    return plan;
}

}  // namespace platform

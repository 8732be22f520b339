#pragma once
// The app's base folders. The host gives a root (desktop: the user's data
// folder; tests: a temporary folder) and the folders live beneath it; the
// resource folder holds what ships with the app.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class BaseDir { Resource, Documents, Temporary, Caches };

struct Folders {
    std::filesystem::path resource;
    std::filesystem::path documents;
    std::filesystem::path temporary;
    std::filesystem::path caches;

    // documents/, tmp/ and caches/ under root; resource as given. Creates the folders.
    static Folders underRoot(const std::filesystem::path& root, const std::filesystem::path& resource);

    const std::filesystem::path& base(BaseDir dir) const;

    // The path of name inside dir, or nothing when name is not a relative path
    // that stays inside it ("", absolute, or any ".." that leaves the folder).
    std::optional<std::filesystem::path> join(BaseDir dir, std::string_view name) const;
};

// The path of name inside base, or nothing when it would leave base (see Folders::join).
std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& base, std::string_view name);

// Makes the documents, temporary and caches folders under root (as Folders::underRoot lays
// them out) and tries a write in each; why root cannot hold the app's data when it cannot
// (a file in the way, no right to write, a full or read-only disk).
std::optional<std::string> dataRootProblem(const std::filesystem::path& root);

// True when name is one plain file name: not "", ".", "..", and without a separator.
bool isPlainFileName(std::string_view name);

}  // namespace platform

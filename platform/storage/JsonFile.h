#pragma once
// JSON documents on disk: settings, caches of server answers. Saving goes
// through writeFileAtomic, so a crash mid-save keeps the previous document.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"

namespace platform {

// The parsed document, or nothing when the file is missing or is not valid JSON
// (error says which, with the parser's message).
std::optional<nlohmann::json> loadJson(const std::filesystem::path& path, std::string* error = nullptr);

// Writes the document atomically. Text that is not valid UTF-8 is saved with replacement characters
// rather than failing the save.
bool saveJson(const std::filesystem::path& path, const nlohmann::json& value,
              std::filesystem::perms perms = kOwnerOnlyPerms, std::string* error = nullptr);

}  // namespace platform

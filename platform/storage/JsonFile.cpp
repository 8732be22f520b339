/*
 * Reads and writes JSON documents as whole files, turning parser exceptions into an empty result
 * with a message.
 */
#include "platform/storage/JsonFile.h"

namespace platform {

namespace {
constexpr int kIndent = 2;
}

std::optional<nlohmann::json> loadJson(const std::filesystem::path& path, std::string* error) {
    auto text = readFile(path);
    if (!text) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

bool saveJson(const std::filesystem::path& path, const nlohmann::json& value, std::filesystem::perms perms,
              std::string* error) {
    std::string text = value.dump(kIndent, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    return writeFileAtomic(path, text, perms, error);
}

}  // namespace platform

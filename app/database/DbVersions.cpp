/*
 * Checks the versions file once, in parseDbVersions(), and afterwards answers from the JSON object
 * it kept.
 */
#include "app/database/DbVersions.h"

#include "platform/net/Url.h"

namespace valdoria {

using nlohmann::json;

namespace {
constexpr const char* kPackageSuffix = ".zip";
}  // namespace

// A package listed with a null stamp and one not listed give the same answer.
json DbVersions::stamp(const std::string& name) const {
    auto found = document.find(name);
    return found == document.end() ? json() : *found;
}

std::string DbVersions::packageUrl(const std::string& language, const std::string& name) const {
    // For language "en" and name "maps" the segments are "en" and "maps.zip".
    return platform::Url::build(path, {language, name + kPackageSuffix});
}

std::optional<DbVersions> parseDbVersions(std::string_view bytes) {
    // With exceptions off, bytes that are not JSON give a discarded value, which fails the object
    // test.
    json document = json::parse(bytes, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    auto path = document.find("path");
    if (path == document.end() || !path->is_string() || !platform::isHttpUrl(path->get<std::string>())) {
        return std::nullopt;
    }
    DbVersions versions;
    // Copied before the next line moves document away, because the iterator points into it.
    versions.path = path->get<std::string>();
    versions.document = std::move(document);
    return versions;
}

}  // namespace valdoria

#pragma once
// The versions file ("dbVersions"): a JSON object holding the packages' base address
// (`path`) and the stamp of each content package under its name. It comes from the
// content server, so what it says is checked before anything is fetched with it.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace valdoria {

struct DbVersions {
    std::string path;         // the packages' base address: an http or https URL
    nlohmann::json document;  // the whole object

    // The stamp listed for a package; null when the file lists none.
    nlohmann::json stamp(const std::string& name) const;
    // The address of a package in a language: path, "/", language, "/", name, ".zip" (encoded).
    std::string packageUrl(const std::string& language, const std::string& name) const;
};

// The versions file in bytes, or nothing when it is not one: not a JSON object, or one without
// a package address a download could use (an error page, "{}").
std::optional<DbVersions> parseDbVersions(std::string_view bytes);

}  // namespace valdoria

/*
 * Keeps a JSON object that maps each package to the files it last installed, and deletes what a
 * new version left behind. recordInstall() swaps in the new list, gathers the names that all
 * packages now list, and removes those of the old list that are not among them.
 */
#include "app/database/ContentManifest.h"

#include <set>

#include <nlohmann/json.hpp>

#include "app/database/PackageCheck.h"
#include "platform/core/Console.h"
#include "platform/storage/Folders.h"
#include "platform/storage/JsonFile.h"
#include "platform/storage/ZipPlan.h"

namespace valdoria::contentManifest {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Tolerates a damaged record: anything but an array gives no names, and entries that are not text
// are skipped.
std::vector<std::string> namesOf(const json& list) {
    std::vector<std::string> names;
    if (!list.is_array()) return names;
    for (const auto& name : list) {
        if (name.is_string()) names.push_back(name.get<std::string>());
    }
    return names;
}

// Only a name that a package could have installed is removed, and only a plain file.
void removeContentFile(const fs::path& documents, const std::string& name, std::vector<std::string>& removed) {
    if (platform::entryNameProblem(name) || packageCheck::reservedNameProblem(name)) return;
    auto path = platform::safeJoin(documents, name);
    std::error_code ec;
    // symlink_status() does not follow links, so a link is left alone whatever it points to, as is
    // a folder.
    if (!path || !fs::is_regular_file(fs::symlink_status(*path, ec))) return;
    if (fs::remove(*path, ec)) removed.push_back(name);
}

}  // namespace

std::vector<std::string> recordInstall(const fs::path& documents, const std::string& package,
                                       const std::vector<std::string>& files) {
    const fs::path file = documents / kFileName;
    json manifest = platform::loadJson(file).value_or(json::object());
    // A record that is not an object starts afresh; with no earlier list left, nothing is removed
    // this time.
    if (!manifest.is_object()) manifest = json::object();
    // Read before the next line overwrites it. For a new package, operator[] adds a null, which
    // gives an empty list.
    const std::vector<std::string> before = namesOf(manifest[package]);
    manifest[package] = files;

    // Gathered after the new list is in. If the old list was a, b, c, the new one is a, and
    // another package lists b, only c is removed.
    std::set<std::string> listed;
    for (const auto& [name, list] : manifest.items()) {
        for (auto& entry : namesOf(list)) listed.insert(std::move(entry));
    }
    std::vector<std::string> removed;
    for (const auto& name : before) {
        if (!listed.count(name)) removeContentFile(documents, name, removed);
    }
    std::string why;
    // A failed save does not undo the removals; their names are still returned.
    if (!platform::saveJson(file, manifest, platform::kOwnerOnlyPerms, &why)) {
        platform::consoleLog("update: cannot record the files of " + package + ": " + why);
    }
    return removed;
}

}  // namespace valdoria::contentManifest

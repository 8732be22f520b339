/*
 * Keeps a JSON object in memory and copies it whole to or from one file. init chooses the file
 * name and empties the table; load and save both get their path from filePath, where an empty path
 * means the store lives in memory only. set turns a null into a removal and load skips null
 * members, so a key that is present has a real value.
 */
#include "app/libs/propertyMgr.h"

#include <system_error>

#include "platform/core/Console.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonFile.h"

namespace valdoria {

namespace fs = std::filesystem;

PropertyMgr::PropertyMgr(const platform::Folders& folders, const std::string& fileName)
    : fileLocation_(folders.documents) {
    init(fileName);
}

PropertyMgr& PropertyMgr::init(const std::string& fileName) {
    propFileName_ = fileName;
    prop_ = nlohmann::json::object();
    // Only reports the bad name; filePath repeats the test and is what keeps load and save away
    // from the disk.
    if (!platform::isPlainFileName(fileName)) {
        platform::consoleLog("property store: \"" + fileName + "\" is not a plain file name; the store stays in memory");
    }
    return *this;
}

fs::path PropertyMgr::filePath() const {
    if (!platform::isPlainFileName(propFileName_)) return {};
    return platform::safeJoin(fileLocation_, propFileName_).value_or(fs::path{});
}

void PropertyMgr::save() const {
    fs::path path = filePath();
    if (path.empty()) return;
    std::string error;
    if (!platform::saveJson(path, prop_, platform::kOwnerOnlyPerms, &error)) {
        platform::consoleLog("property store: cannot save " + propFileName_ + ": " + error);
    }
}

void PropertyMgr::load() {
    // Emptied before anything can fail, so each early return below leaves an empty table rather
    // than the old values.
    prop_ = nlohmann::json::object();
    fs::path path = filePath();
    if (path.empty()) return;
    std::error_code ec;
    if (!fs::exists(path, ec)) return;  // first start: an empty store

    auto text = platform::readFile(path);
    if (!text) {
        platform::consoleLog("property store: cannot read " + propFileName_ + "; the store starts empty");
        return;
    }
    // With exceptions off, a syntax error gives a discarded value, which is no object; broken text
    // and valid JSON such as [1] therefore take the same branch.
    auto decoded = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!decoded.is_object()) {
        // Kept aside rather than overwritten by the next save: it may hold an account's data.
        fs::path aside = path;
        // Appends to the whole name instead of replacing the extension: "a.json" becomes
        // "a.json.bad".
        aside += kBadFileSuffix;
        fs::rename(path, aside, ec);
        platform::consoleLog("property store: " + propFileName_ + " is not a JSON object; kept aside as " +
                   aside.filename().string() + (ec ? " (rename failed: " + ec.message() + ")" : "") +
                   " and the store starts empty");
        return;
    }
    for (auto& [key, value] : decoded.items()) {
        // A null member is an absent value, which a store never holds.
        if (!value.is_null()) prop_[key] = std::move(value);
    }
}

void PropertyMgr::set(const std::string& key, nlohmann::json value) {
    if (value.is_null()) {
        prop_.erase(key);
    } else {
        prop_[key] = std::move(value);
    }
}

// Tests for the key, not for the truth of its value, which is why a stored false is kept.
void PropertyMgr::setIfNilOnly(const std::string& key, nlohmann::json value) {
    if (!prop_.contains(key)) set(key, std::move(value));
}

nlohmann::json PropertyMgr::get(const std::string& key, const nlohmann::json& defaultValue) const {
    auto found = prop_.find(key);
    if (found != prop_.end()) return *found;
    // A default of false is answered with null, so a caller must be ready for null even when it
    // passes a default.
    bool isFalse = defaultValue.is_boolean() && !defaultValue.get<bool>();
    bool usableDefault = !defaultValue.is_null() && !isFalse;
    return usableDefault ? defaultValue : nlohmann::json();
}

void PropertyMgr::removeProp(const std::string& key) { prop_.erase(key); }

std::unique_ptr<PropertyMgr> initNewPropertyMgr(const platform::Folders& folders, const std::string& fileName) {
    return std::make_unique<PropertyMgr>(folders, fileName);
}

}  // namespace valdoria

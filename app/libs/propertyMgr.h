#pragma once
// A property store: a small key-value table kept in memory and written whole as
// one JSON object to a file of the documents folder. The settings store
// (appProps), the user-preference store and the small stores of the survey and
// the circuit versions are all instances of it.
//
// The table in memory is the truth between load() and save(): set() and
// removeProp() never touch the file, and nothing is read until load().
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/Folders.h"

namespace valdoria {

class PropertyMgr {
public:
    // A file that does not decode as a JSON object is renamed with this suffix, so the
    // next save cannot overwrite what may still be rescued by hand.
    static constexpr const char* kBadFileSuffix = ".bad";

    // Bound to fileName in the documents folder, with an empty table (see init).
    PropertyMgr(const platform::Folders& folders, const std::string& fileName);

    // Binds the store to fileName in the documents folder and empties the table.
    // A name that is not one plain file name binds the store to nothing: it then
    // loads empty and never saves.
    PropertyMgr& init(const std::string& fileName);

    // Replaces the file with the table, atomically and readable by its owner only
    // (the settings store holds the account's session token). A failure is written
    // to the console and the old file stays.
    void save() const;
    // Replaces the table with the file's content. A missing file gives an empty
    // table; a file that is not a JSON object is kept aside as "<name>.bad" and the
    // table starts empty.
    void load();

    // Stores value in memory; a null value removes the key.
    void set(const std::string& key, nlohmann::json value);
    // Stores value only when nothing is stored under key; a stored false, 0 or "" stays.
    void setIfNilOnly(const std::string& key, nlohmann::json value);
    // The stored value, or null when nothing is stored. When nothing is stored and the
    // default is neither null nor the boolean false, the default instead: a default of
    // 0 or "" comes back, a default of false never does.
    nlohmann::json get(const std::string& key, const nlohmann::json& defaultValue = nullptr) const;
    // Forgets key in memory.
    void removeProp(const std::string& key);

    const std::string& propFileName() const { return propFileName_; }
    const std::filesystem::path& fileLocation() const { return fileLocation_; }
    // The whole table, a JSON object.
    const nlohmann::json& prop() const { return prop_; }

private:
    std::filesystem::path filePath() const;

    std::filesystem::path fileLocation_;
    std::string propFileName_;
    nlohmann::json prop_ = nlohmann::json::object();
};

// A new store bound to fileName in the documents folder; it does not read the file.
std::unique_ptr<PropertyMgr> initNewPropertyMgr(const platform::Folders& folders, const std::string& fileName);

}  // namespace valdoria

#pragma once
// The installed French content that the benchmarks run the guide over: generated once
// per run and content set-up into a work folder removed at the end.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/contentIndex.h"
#include "app/database/updateApp.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/Zip.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"

namespace benchcontent {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr std::uint64_t kSeed = 20260615;
inline constexpr const char* kDate = "2026-06-15";
inline constexpr const char* kNow = "2026-06-15 10:00";
inline constexpr const char* kLanguage = "fr";
// A closed port: the home screen's daily check fails at once and changes nothing.
inline constexpr const char* kNoServer = "http://127.0.0.1:9";

inline fs::path selfPath() { return fs::read_symlink("/proc/self/exe"); }

// The shipped pictures beside the binary's folder, as the app finds them in a build tree.
inline fs::path resourceDir() { return selfPath().parent_path().parent_path() / "resources"; }

// The work folder, removed when the binary ends.
struct WorkFolder {
    fs::path root;
    explicit WorkFolder(fs::path r) : root(std::move(r)) {}
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

inline fs::path newWorkFolder(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("valdoria-bench-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// What the content is generated at, and what the settings store holds beside the
// language and the packages' stamps.
struct ContentSetup {
    int scale = 1;
    json settings = json::object();
};

// The data root of an earlier run under "template": every French package of the set-up
// unpacked into "template/documents", the versions file, and its stamps in the settings
// store (so the daily check finds nothing stale). The server's folder is "server".
inline const fs::path& installedTemplate(const ContentSetup& setup = {}) {
    static std::map<std::string, std::unique_ptr<WorkFolder>> made;
    std::unique_ptr<WorkFolder>& folder = made[std::to_string(setup.scale) + setup.settings.dump()];
    if (folder) return folder->root;
    folder = std::make_unique<WorkFolder>(newWorkFolder("content"));
    const fs::path& work = folder->root;
    valdoria::contentgen::GeneratorOptions options;
    options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
    options.outDir = work / "server";
    options.seed = kSeed;
    options.scale = setup.scale;
    options.date = kDate;
    std::string error;
    if (!valdoria::contentgen::generateContent(options, nullptr, &error)) throw std::runtime_error(error);
    const fs::path docs = work / "template" / "documents";
    fs::create_directories(docs);
    for (const auto& name : valdoria::UpdateApp::dbTable) {
        fs::path zip = options.outDir / valdoria::contentgen::kPackagesFolder / kLanguage / (name + ".zip");
        if (!platform::Zip::unpackInto(zip, docs, platform::ZipProgressFn{}, &error)) throw std::runtime_error(error);
    }
    std::ifstream in(options.outDir / valdoria::contentgen::kVersionsFile);
    const json versions = json::parse(in);
    json settings = setup.settings;
    settings["language"] = kLanguage;
    for (const auto& name : valdoria::UpdateApp::dbTable) settings["dbFile-" + name] = versions[name];
    std::ofstream(docs / "dbVersions") << versions.dump();
    std::ofstream(docs / "appSettings.params") << settings.dump();
    return work;
}

// The first ids of a content table, in id order; throws when it has fewer rows.
inline std::vector<std::string> firstIds(const fs::path& file, const char* table, int count) {
    auto db = platform::Database::openReadOnly(file);
    std::vector<std::string> ids;
    auto st = db ? db->prepare(std::string("SELECT id FROM ") + table + " ORDER BY id LIMIT :n") : std::nullopt;
    if (st) st->bind("n", static_cast<std::int64_t>(count));
    while (st && st->step()) ids.push_back(st->text(0).value_or(""));
    if (static_cast<int>(ids.size()) < count) throw std::runtime_error(std::string("too few rows in ") + table);
    return ids;
}

// The documents folder of that template.
inline fs::path installedDocuments(const ContentSetup& setup = {}) {
    return installedTemplate(setup) / "template" / "documents";
}

// The guide's content index of a documents folder's copies, as a package install builds it
// on the files it moves into place (the index records the file it was built from).
inline void buildContentIndexes(const fs::path& documents) {
    fs::create_directories(documents / valdoria::contentIndex::kFolder);
    std::string error;
    for (const char* file : {"data.db", "events.db"}) {
        if (!valdoria::contentIndex::build(documents / file, valdoria::contentIndex::indexPathFor(documents, file), {}, &error))
            throw std::runtime_error(error);
    }
}

}  // namespace benchcontent

#pragma once
// The installed scale-1 French content that the start and idle benchmarks run the
// guide over: generated once per run into a work folder removed at the end.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/database/updateApp.h"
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
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The data root of an earlier run under "template": every French package unpacked, the
// versions file, and its stamps in the settings store (so the daily check finds nothing stale).
inline const fs::path& installedTemplate() {
    static const WorkFolder folder = [] {
        std::string pattern = (fs::temp_directory_path() / "valdoria-bench-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        const fs::path work = pattern;
        valdoria::contentgen::GeneratorOptions options;
        options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
        options.outDir = work / "server";
        options.seed = kSeed;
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
        json settings = {{"language", kLanguage}};
        for (const auto& name : valdoria::UpdateApp::dbTable) settings["dbFile-" + name] = versions[name];
        std::ofstream(docs / "dbVersions") << versions.dump();
        std::ofstream(docs / "appSettings.params") << settings.dump();
        return WorkFolder{work};
    }();
    return folder.root;
}

}  // namespace benchcontent

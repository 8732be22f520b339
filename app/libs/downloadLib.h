#pragma once
// Guided-circuit packages: downloads one circuit's archive from the content server,
// unpacks it into the circuit's own folder of the documents folder, and remembers
// which version of each circuit is installed and in which language. One entry per
// download of this run, with a percentage, which the circuit screen polls.
//
// An archive holds one folder named after the circuit and nothing beside it; one
// with any entry outside that folder is refused whole. It is unpacked into a staging
// folder and swapped into place, so a circuit is either the old one or the new one.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/libs/propertyMgr.h"
#include "platform/core/Handle.h"
#include "platform/storage/ZipJobs.h"

namespace platform {
class System;
}

namespace valdoria {

class Localization;
class UiLib;

struct DownloadLibContext {
    platform::System& sys;              // downloads, folders, alerts
    const Localization& localization;   // the language of a package
    // Logs the start of a circuit's download (its package name) to analytics.
    std::function<void(const std::string& uId)> logDownload;
    const UiLib& uiLib;                 // alert texts
};

// One download of this run. Running while it has a request or a percentage; with
// neither, downloaded and unpacked.
struct CircuitDownload {
    std::string downloadPathUrl;
    platform::Handle downloadId;
    std::optional<int> percentage;
};

class DownloadLib {
public:
    static constexpr const char* kStoreFile = "iCircuit.params";
    static constexpr const char* kVersionPrefix = "iCircuit_";
    static constexpr const char* kLanguagePrefix = "iCircuit@lang_";
    static constexpr const char* kArchiveSuffix = ".zip";
    // Where archives are unpacked before they replace a circuit's folder.
    static constexpr const char* kStagingFolder = ".iCircuit-staging";

    explicit DownloadLib(DownloadLibContext context);
    ~DownloadLib();
    DownloadLib(const DownloadLib&) = delete;
    DownloadLib& operator=(const DownloadLib&) = delete;

    void init();
    // The entry (or nullptr), the installed version and the installed language (null when none).
    std::tuple<const CircuitDownload*, nlohmann::json, nlohmann::json> getICircuit(const std::string& uId) const;
    // False when the circuit already has an entry; true otherwise, even when nothing
    // could be started (no usable versions file, or an archive name that is not a plain
    // "<circuit>.zip").
    bool iCircuit(const std::string& uId, const std::string& archiveName, const std::string& versionDate);
    void removeiCircuit(const std::string& uId);

    // The circuit folder an archive name stands for ("circuit1" for "circuit1.zip"), or
    // nothing when it is not one plain, non-empty name followed by ".zip".
    static std::optional<std::string> circuitFolderOf(const std::string& archiveName);
    // The whole percentage of bytes received; 100 when the size is not announced.
    static int progressPercent(std::uint64_t done, std::uint64_t total);

    std::map<std::string, CircuitDownload> circuitTable;
    PropertyMgr props;
    // Why the last download of each circuit failed, for the screen and the console;
    // cleared when that circuit's next download starts.
    std::map<std::string, std::string> lastFailure;
    bool busy() const;
    // The circuit's package is on its way: downloading, or downloaded and not yet in place.
    bool running(const std::string& uId) const;

private:
    void onDownloaded(const std::string& uId, const std::string& folder, const std::string& versionDate,
                      const std::filesystem::path& archive, int status, bool ok);
    void onUnpacked(const std::string& uId, const std::string& folder, const std::string& versionDate,
                    const std::filesystem::path& archive, const std::filesystem::path& staging,
                    const platform::ZipResult& result);
    void fail(const std::string& uId, const std::filesystem::path& archive, const std::string& why);

    DownloadLibContext ctx_;
    platform::ZipJobs zipJobs_;
    std::map<std::string, platform::Handle> unpacks_;
};

}  // namespace valdoria

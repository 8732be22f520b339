#pragma once
// The content update: fetches the versions file that lists the current stamp of
// each content package, finds the stale packages, downloads and installs them one
// after another behind the hour-glass, records the stamp of each one installed, and
// ends by sending the app through screens.reInit so that every screen is rebuilt
// from the new content. It also reads the content settings row into `info` and
// tells start-up whether the installed content is usable.
//
// Work that takes time reports through the state fields, which the module polls
// itself every 100 ms while a run is on (and the home screen reads at each showing).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/PackageInstaller.h"
#include "app/database/contentSettings.h"
#include "platform/core/Handle.h"
#include "platform/net/HttpTypes.h"

namespace platform {
class System;
}

namespace valdoria {

class FileLib;
class Localization;
class PropertyMgr;
class UiLib;

// What the content update reads and calls beyond the device.
struct UpdateAppContext {
    platform::System& sys;
    const Localization& localization;  // the alerts' texts and the packages' language
    PropertyMgr& appProps;             // the installed packages' stamps
    FileLib& fileLib;                  // the download files and the backup flags
    UiLib& uiLib;                      // the hour-glass and the ads table's flush
    const std::string& contentBase;    // the content server, below which the versions file is; read at each check
};

// The options of downloadUpdates and firstTimeUpdate. Callers only ever set options
// to true, so an option that is set is one that is present.
struct UpdateOptions {
    bool showHourGlass = false;       // downloadUpdates shows the hour-glass first
    bool ignoreTimeStamp = false;     // every listed package is stale, whatever the stamps
    bool doNotReinit = false;         // nothing stale: end without screens.reInit
    bool showNoUpdateDialog = false;  // nothing stale and doNotReinit: say so
    bool askUserToUpdateNow = false;  // ask first; the hour-glass comes only after Yes
};

// One stale package of a run.
struct PackageEntry {
    std::string path;           // the package's address
    nlohmann::json timeStamp;   // its stamp in the versions file
    std::string timeStampProp;  // its key in appProps: "dbFile-" + name
};

class UpdateApp {
public:
    static constexpr int kContentMissing = -1;
    static constexpr int kContentUsable = 0;
    // The state values of dbVersionDownloadState and dbDownloadState.
    static constexpr int kRunning = 0, kDone = 1, kFailed = -1;
    static constexpr double kPollMs = 100;
    static constexpr const char* kVersionsFile = "dbVersions";
    static constexpr const char* kPlaceDatabase = "data.db";
    static constexpr const char* kStampPrefix = "dbFile-";
    // Beside each stamp, the language its package was installed in.
    static constexpr const char* kStampLanguagePrefix = "dbFileLanguage-";
    // After the versions file's address (the content base, then "valdoria/db/dbVersions5.1"),
    // with the time in seconds, so that no cache on the way answers.
    static constexpr const char* kNoCacheQuery = "?=useless=";
    static constexpr const char* kReInitScene = "screens.reInit";

    // The package names in download order.
    static const std::vector<std::string> dbTable;

    explicit UpdateApp(UpdateAppContext context);
    ~UpdateApp();
    UpdateApp(const UpdateApp&) = delete;
    UpdateApp& operator=(const UpdateApp&) = delete;

    // 0 versions file downloading, 1 stored, -1 failed, nothing when idle (the consumer clears it).
    std::optional<int> dbVersionDownloadState;
    // 0 package downloading or unpacking, 1 unpacking finished (installed or not), -1 download failed.
    std::optional<int> dbDownloadState;
    // The running versions and package downloads; empty when none.
    platform::Handle dbVersionFileId, dbFileId;
    // The content settings row; nothing until initDB has read one.
    std::optional<ContentSettings> info;

    void getDBVersion();
    // onFailure, when given, is called in place of the network alert when the run fails (a
    // package not installed, or no versions file to start from): the caller undoes what asked for it.
    void downloadUpdates(const UpdateOptions& options, std::function<void()> onFailure = {});
    void firstTimeUpdate(const UpdateOptions& options);
    void downloadDB(const PackageEntry& entry, const std::string& title);
    // -1 when data.db cannot be opened or has no table settings, else 0.
    int initDB();
    // -1 when the installed content is not usable, else 0.
    int validateDBIntegrity() const;
    // Stamps stored before their language was recorded beside them get the language of
    // this start, before any language change can make that unknowable.
    void recordLanguageOfOlderStamps();

    // True while anything of an update is on: a run, a download, an install, a poll.
    bool isUpdating() const {
        return run_ || versionPoll_ || dbFileId || dbVersionFileId || installJob_;
    }

private:
    struct Run {
        UpdateOptions options;
        std::function<void()> onFailure;
        std::vector<PackageEntry> entries;
        std::size_t counter = 0;
        bool anyFailed = false;
        bool anyInstalled = false;
        platform::Handle poll;
    };

    std::filesystem::path documentsPath(const std::string& name) const;
    std::string text(const std::string& key) const;
    std::string versionsUrl() const;
    std::optional<std::vector<PackageEntry>> staleEntries(const UpdateOptions& options) const;

    void onVersionsDownloaded(const platform::DownloadResult& result);
    void onPackageDownloaded(const PackageEntry& entry, const platform::DownloadResult& result);
    void onPackageInstalled(const PackageEntry& entry, const std::filesystem::path& zip, const InstallResult& result);

    // A download cancelled after its file was written leaves it behind: such files are
    // removed once the next download of the module ends.
    void abandonDownload(platform::Handle& download, std::filesystem::path& file);
    void sweepAbandoned();

    void showOwnHourGlass();
    void hideHourGlass();
    void askThenRun(Run run);
    void runEntries(Run run);
    void pollRun();
    void stepRun();
    void finish();
    void endOnNetworkError();

    UpdateAppContext ctx_;
    PackageInstaller installer_;
    platform::Handle installJob_;
    std::filesystem::path versionsDownload_, packageDownload_, installedZip_;
    std::string packageTitle_;  // the hour-glass title of the package being fetched and installed
    std::vector<std::filesystem::path> abandoned_;
    platform::Handle versionPoll_;
    std::optional<Run> run_;
    // The hour-glass is up because an update put it there (firstTimeUpdate, showHourGlass, a Yes).
    bool ownsHourGlass_ = false;
    // The answers to "update now?" reach this module only while it lives.
    platform::HandleBag askAlerts_;
};

}  // namespace valdoria

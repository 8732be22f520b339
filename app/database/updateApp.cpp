/*
 * Brings the installed content up to date, one package at a time. The versions file is downloaded,
 * checked and stored; staleEntries compares its stamps with the recorded ones, and the resulting
 * list becomes a Run. stepRun starts a package, whose download and install callbacks report
 * through dbDownloadState, and pollRun reads that state to take the next step until finish ends
 * the run. run_ is set while a run is on and keeps a second one from starting. Apart from that,
 * initDB and validateDBIntegrity judge the content already on the device.
 */
#include "app/database/updateApp.h"

#include <cmath>
#include <cstring>
#include <system_error>

#include "app/database/ContentManifest.h"
#include "app/database/DbVersions.h"
#include "app/libs/fileLib.h"
#include "app/libs/propertyMgr.h"
#include "app/libs/uiLib.h"
#include "app/localization/localization.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
#include "platform/net/Url.h"
#include "platform/storage/AtomicFile.h"

namespace valdoria {

namespace fs = std::filesystem;
using nlohmann::json;

// These names go into the stamp keys, the language keys and the package addresses, so a renamed
// entry no longer finds its recorded stamp and counts as stale.
const std::vector<std::string> UpdateApp::dbTable = {"data", "newFeatures", "events", "iCircuit",
                                                     "ads",  "whereAreYou", "helpAndInfo", "regionsInfo"};

namespace {
// The versions file below the content base, one path element each.
const std::vector<std::string> kVersionsPathElements = {"valdoria", "db", "dbVersions5.1"};
// Matches the button order No, Yes given to showAlert in askThenRun, counted from 1; reordering
// the buttons there means changing this number.
constexpr int kAlertYes = 2;

// The error_code overload reports a failed removal without throwing, and the result is dropped: a
// leftover temporary file must not stop an update or the destructor.
void removeQuietly(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// Turns "dbFile-events" back into "events". The key must begin with kStampPrefix, as those built
// in staleEntries do; substr throws on a shorter one.
std::string packageNameOf(const PackageEntry& entry) {
    return entry.timeStampProp.substr(std::strlen(UpdateApp::kStampPrefix));
}
}  // namespace

// installer_ reads ctx_ and not the parameter, which has been moved from by then. This relies on
// ctx_ being declared before installer_ in the class.
UpdateApp::UpdateApp(UpdateAppContext context) : ctx_(std::move(context)), installer_(ctx_.sys.jobs()) {}

UpdateApp::~UpdateApp() {
    abandonDownload(dbVersionFileId, versionsDownload_);
    abandonDownload(dbFileId, packageDownload_);
    abandonDownload(installJob_, installedZip_);
    // No later download will end and sweep the list, so the files just abandoned are removed here.
    sweepAbandoned();
}

// Only a running job puts its file on the list; without one, the path is merely forgotten.
void UpdateApp::abandonDownload(platform::Handle& download, fs::path& file) {
    if (download) {
        download.cancel();
        abandoned_.push_back(file);
    }
    file.clear();
}

void UpdateApp::sweepAbandoned() {
    for (const auto& file : abandoned_) removeQuietly(file);
    abandoned_.clear();
}

fs::path UpdateApp::documentsPath(const std::string& name) const { return ctx_.sys.folders().documents / name; }

// A key without a text yields an empty string, so an alert still appears when a translation is
// absent.
std::string UpdateApp::text(const std::string& key) const {
    return ctx_.localization.get(key).value_or("");
}

std::string UpdateApp::versionsUrl() const {
    std::string base = platform::Url::build(ctx_.contentBase, kVersionsPathElements);
    return base + kNoCacheQuery + std::to_string(ctx_.sys.clock().epochSeconds());
}

// --- The versions file.

void UpdateApp::getDBVersion() {
    // A new request replaces one still under way, so at most one versions download reports to the
    // state.
    abandonDownload(dbVersionFileId, versionsDownload_);
    dbVersionDownloadState = kRunning;
    auto temporary = ctx_.fileLib.temporaryPath(ctx_.fileLib.getUniqueFileName());
    if (!temporary) {
        // The failure is reported through the state, as a failed download is, so a poller needs no
        // separate path for it.
        dbVersionDownloadState = kFailed;
        return;
    }
    versionsDownload_ = *temporary;
    dbVersionFileId = ctx_.sys.http().download(
        versionsUrl(), *temporary, nullptr, [this](const platform::DownloadResult& result) { onVersionsDownloaded(result); });
}

void UpdateApp::onVersionsDownloaded(const platform::DownloadResult& result) {
    // From here on the file belongs to this callback. Forgetting the handle and path first keeps a
    // later abandonDownload from treating the finished download as a running one.
    dbVersionFileId = {};
    versionsDownload_.clear();
    sweepAbandoned();
    if (!result.ok) {
        // Only a whole 2xx answer is saved by the download: an error page never reaches here.
        platform::consoleLog("update: the versions file was not fetched: " +
                   (result.errorMessage.empty() ? "status " + std::to_string(result.status) : result.errorMessage));
        dbVersionDownloadState = kFailed;
        return;
    }
    auto body = platform::readFile(result.path);
    // The temporary file has served once its body is in memory, so it goes before the body is
    // judged and no outcome below leaves it behind.
    removeQuietly(result.path);
    // A body that is not a versions file (a portal's page, a cut answer, "{}") does not replace a good one.
    std::string why;
    if (!body || !parseDbVersions(*body)) {
        platform::consoleLog("update: the versions file that came is not a JSON object with a package address; the stored one stays");
        dbVersionDownloadState = kFailed;
    } else if (!platform::writeFileAtomic(documentsPath(kVersionsFile), *body, platform::kOwnerOnlyPerms, &why)) {
        platform::consoleLog("update: cannot store the versions file: " + why);
        dbVersionDownloadState = kFailed;
    } else {
        dbVersionDownloadState = kDone;
    }
}

// Nothing means there is no usable versions file to compare with; an empty list means that no
// package needs fetching. downloadUpdates treats the first as a failure and the second as a normal
// end.
std::optional<std::vector<PackageEntry>> UpdateApp::staleEntries(const UpdateOptions& options) const {
    auto body = platform::readFile(documentsPath(kVersionsFile));
    if (!body) return std::nullopt;
    auto versions = parseDbVersions(*body);
    if (!versions) {
        platform::consoleLog("update: the stored versions file is not one with a usable package address");
        return std::nullopt;
    }
    const std::string language = ctx_.localization.getLanguage();
    std::vector<PackageEntry> entries;
    for (const auto& name : dbTable) {
        const json stamp = versions->stamp(name);
        // A package the server no longer lists cannot be fetched: it is not stale.
        if (stamp.is_null()) continue;
        std::string key = kStampPrefix + name;
        // A package installed in another language is stale whatever its stamp: a language
        // change whose download of it failed must fetch it again. Content installed before
        // languages were recorded is taken as the current language's.
        json installedLanguage = ctx_.appProps.get(kStampLanguagePrefix + name);
        bool otherLanguage = installedLanguage.is_string() && installedLanguage != json(language);
        // Stamps are compared as JSON values, type included, so 5 and "5" differ. With equal
        // stamps, a package recorded as "en" is skipped while the language is "en" and listed once
        // it is "de"; ignoreTimeStamp lists it either way.
        if (!options.ignoreTimeStamp && !otherLanguage && ctx_.appProps.get(key) == stamp) continue;
        entries.push_back({versions->packageUrl(language, name), stamp, key});
    }
    return entries;
}

// --- One package.

void UpdateApp::downloadDB(const PackageEntry& entry, const std::string& title) {
    // Both stages of an earlier package are dropped, since downloads and installs share one state
    // field and a late result would be taken for this package's.
    abandonDownload(dbFileId, packageDownload_);
    abandonDownload(installJob_, installedZip_);
    dbDownloadState = kRunning;
    auto temporary = ctx_.fileLib.temporaryPath(ctx_.fileLib.getUniqueFileName());
    if (!temporary) {
        // This method can also be called without a run, so run_ is tested before the failure is
        // noted in it.
        if (run_) run_->anyFailed = true;
        dbDownloadState = kFailed;
        return;
    }
    packageDownload_ = *temporary;
    packageTitle_ = title;
    auto onProgress = [this, title](std::uint64_t done, std::uint64_t total) {
        constexpr double kWhole = 100;
        // A total of 0 is shown as 100%, which also avoids dividing by zero; 1 of 3 bytes rounds
        // to 33%.
        long percent = total == 0 ? static_cast<long>(kWhole)
                                  : std::lround(static_cast<double>(done) / static_cast<double>(total) * kWhole);
        ctx_.uiLib.displayHourGlass({UiLib::HourGlassParams::kSetTexts, 1, std::to_string(percent) + "%", title});
    };
    // The entry is captured by value because the callback runs after this call has returned.
    dbFileId = ctx_.sys.http().download(entry.path, *temporary, onProgress,
                                            [this, entry](const platform::DownloadResult& result) {
                                                onPackageDownloaded(entry, result);
                                            });
}

void UpdateApp::onPackageDownloaded(const PackageEntry& entry, const platform::DownloadResult& result) {
    dbFileId = {};
    packageDownload_.clear();
    sweepAbandoned();
    if (!result.ok) {
        platform::consoleLog("update: " + entry.path + " was not fetched: " +
                   (result.errorMessage.empty() ? "status " + std::to_string(result.status) : result.errorMessage));
        // anyFailed lasts for the whole run, while dbDownloadState is overwritten as soon as the
        // next package starts.
        if (run_) run_->anyFailed = true;
        dbDownloadState = kFailed;
        return;
    }
    fs::path zip = result.path;
    // Remembered so that abandonDownload can list the zip for removal if the install is cancelled.
    installedZip_ = zip;
    // The index build is the install's long step: the hour-glass shows its share.
    auto onIndexProgress = [this, title = packageTitle_](double share) {
        constexpr double kWhole = 100;
        ctx_.uiLib.displayHourGlass(
            {UiLib::HourGlassParams::kSetTexts, 1, std::to_string(std::lround(share * kWhole)) + "%", title});
    };
    // dbDownloadState stays at kRunning through the install, so the poll doesn't start the next
    // package until onPackageInstalled has run.
    installJob_ = installer_.installAsync(
        zip, ctx_.sys.folders().documents,
        [this, entry, zip](const InstallResult& installed) { onPackageInstalled(entry, zip, installed); },
        onIndexProgress);
}

void UpdateApp::onPackageInstalled(const PackageEntry& entry, const fs::path& zip, const InstallResult& result) {
    installJob_ = {};
    installedZip_.clear();
    // The zip goes whether or not the install worked; a retry downloads it again.
    removeQuietly(zip);
    for (const auto& note : result.notes) platform::consoleLog("update: " + note);
    if (result.ok) {
        ctx_.fileLib.setAppleCloudStorageState(result.files);
        const std::string name = packageNameOf(entry);
        for (const auto& gone : contentManifest::recordInstall(ctx_.sys.folders().documents, name, result.files)) {
            platform::consoleLog("update: removed " + gone + ", which no package lists any more");
        }
        // The stamp is recorded only after a successful install. After a failed one the old stamp
        // stays, so the package still counts as stale at the next check.
        ctx_.appProps.set(entry.timeStampProp, entry.timeStamp);
        ctx_.appProps.set(kStampLanguagePrefix + name, ctx_.localization.getLanguage());
        if (run_) run_->anyInstalled = true;
    } else {
        platform::consoleLog("update: " + entry.path + " was not installed, the installed content stays: " + result.error);
        if (run_) run_->anyFailed = true;
    }
    // Also set when the install failed: it says that this package is over, and anyFailed carries
    // the outcome to finish.
    dbDownloadState = kDone;
}

// --- Runs.

void UpdateApp::downloadUpdates(const UpdateOptions& options, std::function<void()> onFailure) {
    // The refused call ends without calling its onFailure, so a caller can't count on hearing back
    // from it.
    if (run_) {
        platform::consoleLog("update: a run is already on; this one is not started");
        return;
    }
    Run run;
    run.options = options;
    run.onFailure = onFailure;
    // With a question first, the hour-glass waits for the Yes.
    if (options.showHourGlass && !options.askUserToUpdateNow) showOwnHourGlass();
    auto entries = staleEntries(options);
    if (!entries) {
        if (onFailure) {
            // The hour-glass comes down before the caller's handler runs, so whatever the handler
            // shows isn't covered by it.
            if (ownsHourGlass_) hideHourGlass();
            onFailure();
            return;
        }
        // Only a run that shows the hour-glass has a person waiting for it to say something.
        if (ownsHourGlass_) endOnNetworkError();
        return;
    }
    run.entries = std::move(*entries);
    // Nothing is stale, but the run still passes through finish, which picks the ending from the
    // options; run_ must be set because finish takes the run from there.
    if (run.entries.empty()) {
        run_ = std::move(run);
        finish();
    } else if (options.askUserToUpdateNow) {
        askThenRun(std::move(run));
    } else {
        runEntries(std::move(run));
    }
}

// Showing is skipped when an update's hour-glass is already up, as when firstTimeUpdate goes on
// into downloadUpdates.
void UpdateApp::showOwnHourGlass() {
    if (!ownsHourGlass_) ctx_.uiLib.displayHourGlass({UiLib::HourGlassParams::kShow, 1, "", ""});
    ownsHourGlass_ = true;
}

void UpdateApp::hideHourGlass() {
    ctx_.uiLib.displayHourGlass({UiLib::HourGlassParams::kHide, 1, "", ""});
    ownsHourGlass_ = false;
}

void UpdateApp::askThenRun(Run run) {
    // The answer comes after this function has returned, so the run is kept alive by the shared
    // pointer. A Run captured by value would be const inside the lambda and could not be moved on
    // into runEntries.
    auto pending = std::make_shared<Run>(std::move(run));
    auto answer = [this, pending](int button) {
        if (button == kAlertYes) {
            showOwnHourGlass();
            runEntries(std::move(*pending));
        } else if (ownsHourGlass_) {
            // Nothing else happens on No; an hour-glass this update put up (a first-time
            // run) would otherwise stay over the screen.
            hideHourGlass();
        }
    };
    askAlerts_.add(ctx_.sys.native().showAlert(text("update.perform"), text("update.newUpdateAvailable"),
                                               {text("app.no"), text("app.yes")}, answer));
}

void UpdateApp::runEntries(Run run) {
    // run_ stays empty while the question is open, so another run may have started before the Yes;
    // that one goes on and this one is dropped.
    if (run_) return;
    // Once a package download starts, the run ends in screens.reInit (or on a failure alert).
    run.options.doNotReinit = false;
    run_ = std::move(run);
    stepRun();
    // The first package starts at once and the poll takes over from there. run_ is tested again
    // because stepRun can end the run and empty it.
    if (run_) run_->poll = ctx_.sys.loop().setInterval(kPollMs, [this] { pollRun(); });
}

// Success and failure both lead to the next package, so one failed download doesn't keep the
// others from being tried.
void UpdateApp::pollRun() {
    if (!run_ || !dbDownloadState) return;
    if (*dbDownloadState == kFailed) {
        stepRun();
    } else if (*dbDownloadState == kDone) {
        // Clears the finished result before stepping, so the next poll can't count the same
        // package twice.
        dbDownloadState = kRunning;
        stepRun();
    }
}

// Needs run_ to be set. counter is the number of packages started: with three entries, the first
// call makes it 1 and fetches entries[0], and the fourth finds 3 of 3 and ends the run.
void UpdateApp::stepRun() {
    Run& run = *run_;
    if (run.counter == run.entries.size()) {
        run.poll.cancel();
        // run refers into run_, which finish empties, so nothing may touch it after this call.
        finish();
        return;
    }
    ++run.counter;
    std::string title = text("network.updateData") + " " + std::to_string(run.counter) + text("network.updateOf") +
                        std::to_string(run.entries.size());
    downloadDB(run.entries[run.counter - 1], title);
}

void UpdateApp::finish() {
    // The run is taken out and run_ emptied before any handler, alert or scene change, so code
    // reached from those can already start another run.
    Run run = std::move(*run_);
    run_.reset();
    hideHourGlass();
    // The ads keep their table in memory; new ads must be read again.
    if (run.anyInstalled) ctx_.uiLib.flushAdsTable = true;
    auto& native = ctx_.sys.native();
    // The first matching ending wins: with two packages installed and one failed, the failure is
    // reported and the screens are not rebuilt. The last branch is reached only when nothing was
    // stale, since runEntries clears doNotReinit.
    if (run.anyFailed && run.onFailure) {
        run.onFailure();
    } else if (run.anyFailed) {
        // The content that failed was not installed and keeps its stamp: the next check tries
        // it again. Rebuilding every screen would show nothing new, so the run ends here.
        native.showAlert(text("network.updateData"), text("app.networkError"), {text("app.ok")});
    } else if (!run.options.doNotReinit) {
        ctx_.uiLib.flushAdsTable = true;
        ctx_.sys.scenes().gotoScene(kReInitScene, platform::SceneOptions{"", 0, nullptr});
    } else if (run.options.showNoUpdateDialog) {
        native.showAlert(text("network.updateData"), text("update.none"), {text("app.ok")});
    }
}

void UpdateApp::endOnNetworkError() {
    hideHourGlass();
    ctx_.sys.native().showAlert(text("network.updateData"), text("app.networkError"), {text("app.ok")});
}

void UpdateApp::firstTimeUpdate(const UpdateOptions& options) {
    if (run_) {
        platform::consoleLog("update: a run is already on; this one is not started");
        return;
    }
    showOwnHourGlass();
    // This may already set kFailed before returning; the poll set up next picks that up like a
    // later failure.
    getDBVersion();
    versionPoll_ = ctx_.sys.loop().setInterval(kPollMs, [this, options] {
        if (dbVersionDownloadState == kDone) {
            // The result is consumed and the poll stopped before the package run begins, so the
            // versions file is acted on once.
            dbVersionDownloadState.reset();
            versionPoll_.cancel();
            downloadUpdates(options);
        } else if (dbVersionDownloadState == kFailed) {
            dbVersionDownloadState.reset();
            versionPoll_.cancel();
            // Nothing was written: on a first install the next start opens the first-install screen again.
            endOnNetworkError();
        }
    });
}

// --- The installed content.

int UpdateApp::validateDBIntegrity() const {
    // With an error code, a path that can't be examined counts as no regular file instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_regular_file(documentsPath(kVersionsFile), ec) || !fs::is_regular_file(documentsPath(kPlaceDatabase), ec)) {
        return kContentMissing;
    }
    auto db = platform::Database::openReadOnly(documentsPath(kPlaceDatabase));
    if (!db) return kContentMissing;
    auto settings = readContentSettings(*db);
    // A settings table without a row leaves the guide without its feature flags and home
    // country, which every screen reads: such content is not usable either.
    if (settings.outcome != SettingsRead::Read) return kContentMissing;
    return settings.row.hasContentFormat() ? kContentUsable : kContentMissing;
}

void UpdateApp::recordLanguageOfOlderStamps() {
    PropertyMgr& props = ctx_.appProps;
    for (const auto& name : dbTable) {
        // A package without a stamp gets no language, and setIfNilOnly keeps one that is already
        // recorded, so repeating this at each start changes nothing further.
        if (!props.get(kStampPrefix + name).is_null()) props.setIfNilOnly(kStampLanguagePrefix + name, ctx_.localization.getLanguage());
    }
}

int UpdateApp::initDB() {
    std::error_code ec;
    if (!fs::is_regular_file(documentsPath(kPlaceDatabase), ec)) return kContentMissing;
    auto db = platform::Database::openReadOnly(documentsPath(kPlaceDatabase));
    if (!db) return kContentMissing;
    auto settings = readContentSettings(*db);
    if (settings.outcome == SettingsRead::NoTable) return kContentMissing;
    // info is replaced only when a row was read. With a settings table but no row, the content
    // still counts as usable here and info keeps its earlier value.
    if (settings.outcome == SettingsRead::Read) info = settings.row;
    return kContentUsable;
}

}  // namespace valdoria

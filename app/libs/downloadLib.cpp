/*
 * Takes a circuit package from the content server to the documents folder through a chain of
 * callbacks. iCircuit checks its input, adds an entry to circuitTable and starts the download;
 * onDownloaded checks the archive's layout and hands it to zipJobs_; onUnpacked swaps the result
 * into place and only then updates props. A refused package leaves the chain through fail.
 * circuitTable and unpacks_ hold the handles of the running work, and erasing one ends that work.
 */
#include "app/libs/downloadLib.h"

#include <cmath>
#include <system_error>

#include "app/libs/uiLib.h"
#include "app/localization/localization.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackupExclusion.h"
#include "platform/storage/FolderSwap.h"
#include "platform/storage/Folders.h"
#include "platform/net/Url.h"
#include "platform/storage/ZipPlan.h"

namespace valdoria {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kVersionsFile = "dbVersions";

// Why the archive may not become the circuit's folder: every entry must lie inside it.
std::optional<std::string> layoutProblem(const fs::path& archive, const std::string& folder) {
    std::string why;
    auto zip = platform::openZipForReading(archive, &why);
    if (!zip) return why;
    auto plan = platform::planArchive(zip.get(), {}, &why);
    if (!plan) return why;
    if (plan->entries.empty()) return "the archive is empty";
    // The slash belongs to the test: with "circuit1/" an entry "circuit10/a" is refused, which the
    // bare name as prefix would let through. The folder's own entry may come without the slash,
    // hence the separate comparison.
    const std::string prefix = folder + "/";
    for (const auto& entry : plan->entries) {
        if (entry.name != folder && entry.name.rfind(prefix, 0) != 0) {
            return "the entry " + entry.name + " lies outside the circuit's folder " + folder;
        }
    }
    return std::nullopt;
}

}  // namespace

DownloadLib::DownloadLib(DownloadLibContext context)
    : props(context.sys.folders(), kStoreFile), ctx_(context), zipJobs_(context.sys.jobs()) {}

DownloadLib::~DownloadLib() = default;

void DownloadLib::init() {
    circuitTable.clear();
    props.init(kStoreFile);
    props.load();
}

bool DownloadLib::busy() const {
    for (const auto& [uId, entry] : circuitTable) {
        if (running(uId)) return true;
    }
    return !unpacks_.empty();
}

bool DownloadLib::running(const std::string& uId) const {
    auto it = circuitTable.find(uId);
    if (it != circuitTable.end() && (it->second.downloadId || it->second.percentage)) return true;
    return unpacks_.count(uId) > 0;
}

// The pointer leads into circuitTable: it survives the adding of other circuits but not the
// erasing of this one, so fetch it anew instead of keeping it.
std::tuple<const CircuitDownload*, json, json> DownloadLib::getICircuit(const std::string& uId) const {
    auto it = circuitTable.find(uId);
    return {it == circuitTable.end() ? nullptr : &it->second, props.get(kVersionPrefix + uId),
            props.get(kLanguagePrefix + uId)};
}

// Rounds to the nearest whole: 1 of 3 bytes gives 33, 2 of 3 gives 67, and 199 of 200 (99.5)
// already gives 100, so 100 does not prove that the download has ended.
int DownloadLib::progressPercent(std::uint64_t done, std::uint64_t total) {
    if (total == 0) return 100;
    return static_cast<int>(std::lround(static_cast<double>(done) * 100.0 / static_cast<double>(total)));
}

std::optional<std::string> DownloadLib::circuitFolderOf(const std::string& archiveName) {
    const std::string suffix = kArchiveSuffix;
    // With <= the bare ".zip" is refused too, so folder is never empty and folder[0] can be read
    // below. The leading dot refused there also keeps a package from naming the staging folder.
    if (archiveName.size() <= suffix.size() || archiveName.compare(archiveName.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    std::string folder = archiveName.substr(0, archiveName.size() - suffix.size());
    if (!platform::isPlainFileName(folder) || folder[0] == '.') return std::nullopt;
    return folder;
}

bool DownloadLib::iCircuit(const std::string& uId, const std::string& archiveName, const std::string& versionDate) {
    // A finished circuit counts as well: a newer version is fetched only after removeiCircuit has
    // dropped the entry. A failed one has no entry and may start again at once.
    if (circuitTable.count(uId)) {
        platform::consoleLog("downloadLib:iCircuit - we already have the circuit in our table");
        return false;
    }
    auto text = platform::readFile(ctx_.sys.folders().documents / kVersionsFile);
    if (!text) {
        platform::consoleLog("downloadLib:iCircuit - we do not have any dbversion file, so we cannot locate the download path!");
        return true;
    }
    // Parsing without exceptions turns broken text into a discarded value, which the is_object
    // test then refuses.
    json versions = json::parse(*text, nullptr, false);
    // The address comes from the content server: only a web address is fetched.
    if (!versions.is_object() || !versions.contains("path") || !versions["path"].is_string() ||
        !platform::isHttpUrl(versions["path"].get<std::string>())) {
        platform::consoleLog("downloadLib:iCircuit - error opening dbVersion file");
        return true;
    }
    // The name comes from the content: it must be one plain name, for it names the
    // folder that the archive replaces and that the circuit screen removes.
    auto folder = circuitFolderOf(archiveName);
    if (!folder) {
        platform::consoleLog("downloadLib:iCircuit - the archive name " + archiveName + " is not a plain circuit name");
        lastFailure[uId] = "bad archive name";
        return true;
    }
    lastFailure.erase(uId);
    ctx_.logDownload(uId);

    const std::string language = ctx_.localization.getLanguage();
    CircuitDownload& entry = circuitTable[uId];
    entry.downloadPathUrl = platform::Url::build(versions["path"].get<std::string>(), {language, "iCircuits", archiveName});
    fs::path archive = ctx_.sys.folders().temporary / archiveName;
    entry.downloadId = ctx_.sys.http().download(
        entry.downloadPathUrl, archive,
        [this, uId](std::uint64_t done, std::uint64_t total) {
            auto it = circuitTable.find(uId);
            if (it != circuitTable.end()) it->second.percentage = progressPercent(done, total);
        },
        [this, uId, folder = *folder, versionDate, archive](const platform::DownloadResult& result) {
            onDownloaded(uId, folder, versionDate, archive, result.status, result.ok);
        });
    return true;
}

void DownloadLib::onDownloaded(const std::string& uId, const std::string& folder, const std::string& versionDate,
                               const fs::path& archive, int status, bool ok) {
    auto it = circuitTable.find(uId);
    if (it == circuitTable.end()) return;
    // The request is over, so its handle is let go before the entry can be erased from within the
    // request's own callback.
    it->second.downloadId.detach();
    // Status 0 without ok is taken as no answer from the server. Only this end shows the user an
    // alert; fail writes to the console instead.
    if (!ok && status == 0) {
        circuitTable.erase(it);
        std::error_code ec;
        fs::remove(archive, ec);
        lastFailure[uId] = "network error";
        ctx_.sys.native().showAlert(ctx_.uiLib.text("home.interactCircuit"), ctx_.uiLib.text("app.networkError"),
                                    {ctx_.uiLib.text("app.ok")});
        return;
    }
    if (!ok) {
        // An answer that is no archive (an error page): the same end as a bad archive.
        fail(uId, archive, "the server answered " + std::to_string(status));
        return;
    }
    if (auto problem = layoutProblem(archive, folder)) {
        fail(uId, archive, *problem);
        return;
    }
    fs::path staging = ctx_.sys.folders().documents / kStagingFolder / folder;
    std::error_code ec;
    fs::create_directories(staging.parent_path(), ec);
    // The percentage stays in the entry, so the circuit still counts as running. The parameters
    // are references into the download's callback, hence the capture by value for a job that
    // outlives it.
    unpacks_[uId] = zipJobs_.unpackAsync(archive, staging, {}, [=, this](const platform::ZipResult& result) {
        onUnpacked(uId, folder, versionDate, archive, staging, result);
    });
}

void DownloadLib::onUnpacked(const std::string& uId, const std::string& folder, const std::string& versionDate,
                             const fs::path& archive, const fs::path& staging, const platform::ZipResult& result) {
    unpacks_[uId].detach();
    unpacks_.erase(uId);
    std::error_code ec;
    const fs::path target = ctx_.sys.folders().documents / folder;
    std::string why = result.error;
    // The archive brings its own top folder, so circuit1 is unpacked to
    // .iCircuit-staging/circuit1/circuit1 and that inner folder becomes documents/circuit1. The
    // swap is tried only after a good unpack; why holds the error of whichever step failed.
    bool placed = result.ok && platform::swapFolderIntoPlace(staging / folder, target, &why);
    fs::remove_all(staging, ec);
    if (!placed) {
        fail(uId, archive, "unable to unpack: " + why);
        return;
    }
    auto it = circuitTable.find(uId);
    if (it != circuitTable.end()) {
        it->second.downloadId = {};
        it->second.percentage.reset();
    }
    // Stored only once the folder is in place: a failed package leaves the record of the former
    // one as it was.
    props.set(kVersionPrefix + uId, versionDate);
    props.set(kLanguagePrefix + uId, ctx_.localization.getLanguage());
    props.save();
    for (auto entry = fs::recursive_directory_iterator(target, ec); !ec && entry != fs::recursive_directory_iterator();
         entry.increment(ec)) {
        platform::setExcludedFromBackup(entry->path(), true);
    }
    fs::remove(archive, ec);
}

// Erasing the entry is what lets iCircuit start this circuit again; props are left alone, since an
// older package may still be installed.
void DownloadLib::fail(const std::string& uId, const fs::path& archive, const std::string& why) {
    circuitTable.erase(uId);
    std::error_code ec;
    fs::remove(archive, ec);
    lastFailure[uId] = why;
    platform::consoleLog("downloadLib:iCircuit - the package of " + uId + " is refused: " + why);
}

// Forgets the circuit's record and its running work; the unpacked folder stays on disk, as nothing
// here deletes it.
void DownloadLib::removeiCircuit(const std::string& uId) {
    props.removeProp(kVersionPrefix + uId);
    props.removeProp(kLanguagePrefix + uId);
    props.save();
    // A download or an unpack still running ends here: nothing of it is installed or stored.
    unpacks_.erase(uId);
    circuitTable.erase(uId);
}

}  // namespace valdoria

/*
 * Turns the options into a complete content folder. The whole World is built in memory first; then
 * each package is written to a staging folder for each language, given fixed file times and zipped
 * into place. Item pictures and circuit packages follow, and the versions file comes last, once
 * everything else has succeeded. Errors travel up as a false return with a message in the caller's
 * string.
 */
#include "tools/contentgen/Generator.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/Zip.h"
#include "tools/contentgen/CircuitPackages.h"
#include "tools/contentgen/CivilDate.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/PackageWriter.h"
#include "tools/contentgen/Territory.h"

namespace valdoria::contentgen {

namespace fs = std::filesystem;

namespace {

// Lies inside the output folder so that finished pictures can be renamed into place; a rename does
// not work across file systems.
constexpr const char* kStagingFolder = ".contentgen-staging";
// Zip entries carry a local date and time: noon of the generation date, whatever the time zone.
constexpr int kEntryHour = 12;

// Returns false so that callers can write "return fail(...)". A null error pointer is accepted and
// drops the message.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Gives every file the same modification time, which is all the zip writer takes
// from the file system besides the bytes.
bool fixTimes(const fs::path& folder, const std::vector<std::string>& names, const CivilDate& date, std::string* error) {
    // std::tm counts years from 1900 and months from 0, so 2031-03-09 becomes 131, 2 and 9. With
    // tm_isdst at -1, mktime works out itself whether summer time applies; a fixed value could
    // move the hour away from noon.
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = kEntryHour;
    local.tm_isdst = -1;
    std::time_t when = std::mktime(&local);
    // The first entry is the access time, the second the modification time.
    struct timespec times[2] = {{when, 0}, {when, 0}};
    for (const auto& name : names) {
        if (::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0) != 0) {
            return fail(error, "cannot set the time of " + (folder / name).string());
        }
    }
    return true;
}

bool packOne(const World& world, const std::string& language, const std::string& package, const fs::path& staging,
             const fs::path& zipPath, const CivilDate& date, std::string* error) {
    fs::path folder = staging / language / package;
    std::vector<std::string> names;
    if (!writePackage(world, language, package, folder, &names, error)) return false;
    // Has to come between writing and packing, as the zip entries take their times from these
    // files. The same list of names serves both steps.
    if (!fixTimes(folder, names, date, error)) return false;
    std::error_code ec;
    fs::create_directories(zipPath.parent_path(), ec);
    std::string why;
    if (!platform::Zip::pack(folder, names, zipPath, &why)) return fail(error, "cannot pack " + package + ": " + why);
    return true;
}

bool writeVersions(const GeneratorOptions& options, const std::string& stamp, std::string* error) {
    nlohmann::json versions = nlohmann::json::object();
    versions["path"] = options.baseUrl + "/" + kPackagesFolder;
    // All packages get the same stamp, so a new stamp marks each of them as changed. The JSON
    // object sorts its keys, so the order of the names does not affect the file.
    for (const auto& name : packageNames()) versions[name] = stamp;
    fs::path file = options.outDir / kVersionsFile;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string why;
    if (!platform::writeFileAtomic(file, versions.dump(2) + "\n",
                                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read,
                                   &why)) {
        return fail(error, "cannot write the versions file: " + why);
    }
    return true;
}

bool moveItemPictures(const World& world, const fs::path& staging, const fs::path& target, std::string* error) {
    fs::path folder = staging / "pictures";
    std::vector<std::string> names;
    if (!writeItemPictures(world, folder, &names, error)) return false;
    std::error_code ec;
    fs::create_directories(target, ec);
    for (const auto& name : names) {
        // Replaces a picture of the same name from an earlier run. If the target folder could not
        // be created, the rename fails and reports it.
        fs::rename(folder / name, target / name, ec);
        if (ec) return fail(error, "cannot move " + name + ": " + ec.message());
    }
    return true;
}

}  // namespace

// Checks the input the builders rely on: they dereference the parsed date without a test, and a
// scale of 0 would leave no event for the ads to point at. On failure *world is left untouched.
bool buildContentWorld(const GeneratorOptions& options, World* world, std::string* error) {
    if (!CivilDate::parse(options.date)) return fail(error, "the date must be YYYY-MM-DD: " + options.date);
    if (options.scale < 1) return fail(error, "the scale must be 1 or more");
    auto territory = Territory::load(options.territoryFile, error);
    if (!territory) return false;
    // Paths are joined with "/" later, so closing slashes are cut to avoid a double one.
    std::string base = options.baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    *world = buildWorld(*territory, WorldOptions{options.seed, options.scale, options.date, base});
    return true;
}

bool generateContent(const GeneratorOptions& options, GeneratorReport* report, std::string* error) {
    World world;
    if (!buildContentWorld(options, &world, error)) return false;
    // buildContentWorld keeps its shortened address to itself, so it is cut again here for the
    // "path" in the versions file.
    GeneratorOptions trimmed = options;
    while (!trimmed.baseUrl.empty() && trimmed.baseUrl.back() == '/') trimmed.baseUrl.pop_back();
    const CivilDate date = *CivilDate::parse(options.date);
    const std::string stamp = options.stamp.empty() ? options.date : options.stamp;

    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (ec) return fail(error, "cannot create " + options.outDir.string() + ": " + ec.message());
    const fs::path staging = options.outDir / kStagingFolder;
    // Clears what an interrupted run may have left, so old files do not mix with new ones.
    fs::remove_all(staging, ec);
    std::size_t packages = 0;
    for (const auto& language : contentLanguages()) {
        for (const auto& package : packageNames()) {
            fs::path zip = options.outDir / kPackagesFolder / language / (package + ".zip");
            if (!packOne(world, language, package, staging, zip, date, error)) {
                // Only the staging folder is removed. Zips already packed stay in the output
                // folder, and the versions file is not rewritten.
                fs::remove_all(staging, ec);
                return false;
            }
            ++packages;
        }
    }
    std::vector<std::string> circuits;
    // The && chain stops at the first failure, so the versions file is written only when all it
    // announces is in place.
    bool ok = moveItemPictures(world, staging, options.outDir / kPicturesFolder, error) &&
              writeCircuitPackages(world, options.outDir, options.circuitPackages, &circuits, error) &&
              writeVersions(trimmed, stamp, error);
    fs::remove_all(staging, ec);
    // The report is filled only on success and may be null.
    if (ok && report) *report = {world.places.size(), world.events.size(), packages, circuits.size()};
    return ok;
}

}  // namespace valdoria::contentgen

/*
 * Builds one zip archive per circuit and language: two databases, plus a picture and a spoken clip
 * for each stop. The files are first laid out in a staging folder that is emptied and filled again
 * for each archive, so archives must be made one after another. The stop table and the packed
 * files name the pictures and clips separately, and the two must agree. Speech comes from outside
 * programs, which run one at a time and must be found on the PATH. The first error ends the run,
 * with finished archives left on disk.
 */
#include "tools/contentgen/CircuitPackages.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>

#include "platform/storage/Zip.h"
#include "tools/contentgen/BuildHelpers.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/TableWriter.h"

extern char** environ;

namespace valdoria::contentgen {

namespace fs = std::filesystem;

namespace {

constexpr int kStopPictureW = 480, kStopPictureH = 320;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Runs a program with its arguments, no shell in between; true when it exits with 0.
bool run(const std::vector<std::string>& args, std::string* error) {
    // The pointers borrow the strings of args, which outlive the call, and the null pointer marks
    // the end of the list.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return fail(error, "cannot run " + args[0] + " (is it installed? scripts/setup installs it)");
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return fail(error, args[0] + " failed");
    }
    return true;
}

// The spoken commentary of a stop: espeak-ng speaks it, sox makes it short, mono and small.
bool speak(const std::string& text, const std::string& language, const fs::path& file, std::string* error) {
    fs::path raw = file.string() + ".raw.wav";
    if (!run({"espeak-ng", "-v", language, "-s", "175", "-w", raw.string(), text}, error)) return false;
    // At 16000 samples a second, one channel and 2 bytes each, 1.5 seconds take at most 48000
    // bytes of sound.
    bool ok = run({"sox", raw.string(), "-r", "16000", "-c", "1", "-b", "16", file.string(), "trim", "0",
                   std::to_string(kCommentarySeconds)},
                  error);
    std::error_code ec;
    fs::remove(raw, ec);
    return ok;
}

// Table, files and positions all take the count from here, so a circuit announcing 0 stops gets
// one everywhere.
int stopCount(const Circuit& circuit) { return std::max(1, circuit.numPoi); }

// Builds one row per stop. The values are matched to the columns by position, so a column added to
// the list needs a value at the same place in each row; an empty Value fills the columns without
// content.
Table stopTable(const Circuit& circuit, const std::string& language) {
    Table t{"poi", {}, {}, {}};
    for (const char* name : {"id", "uId", "rang", "name", "lat", "lon", "img", "audio", "video", "info", "oHour",
                             "moreInfo", "address", "city", "zip", "phone", "email", "web"}) {
        std::string type = "TEXT";
        if (std::string(name) == "lat" || std::string(name) == "lon") type = "REAL";
        if (std::string(name) == "rang") type = "INTEGER";
        t.columns.push_back({name, type});
    }
    const bool fr = language == "fr";
    for (int i = 1; i <= stopCount(circuit); ++i) {
        std::string n = std::to_string(i);
        const GeoPoint at = circuitStopPosition(circuit, i);
        // Circuit 7, stop 3 gets the uId 703; circuits with different ids keep their uIds apart up
        // to 100 stops each.
        t.rows.push_back({text(circuit.downloadFull + "-" + n), text(std::to_string(circuit.id * 100 + i)), integer(i),
                          text((fr ? "Étape " : "Stop ") + n + " · " + circuit.city), real(at.lat), real(at.lon),
                          text("stop" + n + ".jpg"), text("stop" + n + ".wav"), Value{},
                          text(fr ? "Une halte du circuit, à " + circuit.city + "."
                                  : "A stop of the circuit, in " + circuit.city + "."),
                          Value{}, Value{}, Value{}, text(circuit.city), Value{}, Value{}, Value{}, Value{}});
    }
    return t;
}

Table surveyTable(const std::string& language) {
    const bool fr = language == "fr";
    Table t{"sondage", {{"id", "INTEGER"}, {"question", "TEXT"}, {"type", "INTEGER"}}, {}, {}};
    t.rows.push_back({integer(1), text(fr ? "Le circuit vous a-t-il plu ?" : "Did you enjoy the circuit?"), integer(1)});
    t.rows.push_back({integer(2), text(fr ? "Les étapes étaient-elles faciles à trouver ?" : "Were the stops easy to find?"),
                      integer(1)});
    return t;
}

bool writeOne(const World& world, const Circuit& circuit, const std::string& language, const fs::path& staging,
              const fs::path& zipPath, std::string* error) {
    const std::string& c = circuit.downloadFull;
    fs::path folder = staging / c;
    std::error_code ec;
    // Leftovers of the previous archive, or of a run that stopped early, are cleared before the
    // new folder is built.
    fs::remove_all(staging, ec);
    fs::create_directories(folder / language, ec);
    if (ec) return fail(error, "cannot create " + (folder / language).string() + ": " + ec.message());
    std::vector<std::string> names;
    if (!writeDatabase(folder / language / "poi.db", {stopTable(circuit, language)}, error)) return false;
    names.push_back(c + "/" + language + "/poi.db");
    if (!writeDatabase(folder / (c + ".db"), {surveyTable(language)}, error)) return false;
    names.push_back(c + "/" + c + ".db");
    const bool fr = language == "fr";
    for (int i = 1; i <= stopCount(circuit); ++i) {
        std::string n = std::to_string(i);
        // The seed takes in circuit and stop but not the language, so a stop has the same picture
        // specification in each language: for circuit 2, stop 3, the world's seed is combined with
        // 2 * 131 + 3 = 265.
        PictureSpec spec{PictureStyle::Landscape, kStopPictureW, kStopPictureH,
                         world.seed ^ (static_cast<std::uint64_t>(circuit.id) * 131 + static_cast<std::uint64_t>(i)), i, 0};
        if (!renderPicture(spec, folder / ("stop" + n + ".jpg"), error)) return false;
        names.push_back(c + "/stop" + n + ".jpg");
        std::string words = fr ? "Étape " + n + ". Bienvenue." : "Stop " + n + ". Welcome.";
        if (!speak(words, language, folder / language / ("stop" + n + ".wav"), error)) return false;
        names.push_back(c + "/" + language + "/stop" + n + ".wav");
    }
    fs::create_directories(zipPath.parent_path(), ec);
    std::string why;
    if (!platform::Zip::pack(staging, names, zipPath, &why)) return fail(error, "cannot pack " + c + ": " + why);
    return true;
}

}  // namespace

GeoPoint circuitStopPosition(const Circuit& circuit, int rank) {
    // A circle whose neighbouring stops lie kStopSpacingDegrees apart, entered at its
    // west point, which is the circuit's position, and walked the same way round each time.
    const int n = stopCount(circuit);
    // With a single stop, sin(pi) would leave practically zero to divide by.
    if (n == 1) return circuit.position;
    // Neighbours on a circle are 2 * radius * sin(pi / n) apart, solved here for the radius. With
    // 4 stops it is about 0.01768, and rank 2 lies that much north and east of rank 1, which is
    // 0.025 away.
    const double radius = kStopSpacingDegrees / (2 * std::sin(M_PI / n));
    const double angle = 2 * M_PI * (rank - 1) / n;
    return {roundDegrees(circuit.position.lat + radius * std::sin(angle)),
            roundDegrees(circuit.position.lon + radius * (1 - std::cos(angle)))};
}

// Each circuit is written in each language before the next one starts. A count above the number of
// circuits writes them all, zero or less writes none, and names, if given, gains an archive just
// after it was packed.
bool writeCircuitPackages(const World& world, const fs::path& outDir, int count, std::vector<std::string>* names,
                          std::string* error) {
    const fs::path staging = outDir / ".circuit-staging";
    int made = 0;
    for (const auto& circuit : world.circuits) {
        if (made++ >= count) break;
        for (const auto& language : contentLanguages()) {
            std::string relative =
                std::string(kPackagesFolder) + "/" + language + "/iCircuits/" + circuit.downloadFull + ".zip";
            if (!writeOne(world, circuit, language, staging, outDir / relative, error)) return false;
            if (names) names->push_back(relative);
        }
    }
    std::error_code ec;
    fs::remove_all(staging, ec);
    return true;
}

}  // namespace valdoria::contentgen

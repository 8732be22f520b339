// Installing content packages the way the content update does (every entry checked,
// unpacked into a staging folder, the databases opened and their tables checked, then
// moved into place) against `unzip -o -q` of the same files into an empty folder.
// Each benchmark reports the install's time and, as "vs_unzip", its ratio to unzip's.
//
// Both write to the same file system: a memory one when there is one, so that the
// comparison is of the work and not of a shared disk's sync queue (the install syncs
// what it unpacked before publishing it; unzip does not).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRuns.h"
#include "app/database/PackageInstaller.h"
#include "app/database/updateApp.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 20260615;
constexpr const char* kDate = "2026-06-15";
constexpr const char* kLanguage = "fr";

fs::path workRoot() {
    static const fs::path root = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "valdoria-bench-update-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a work folder");
        return fs::path(pattern);
    }();
    return root;
}

// The generated packages of one scale (made once per run).
const fs::path& generated(int scale) {
    static std::map<int, fs::path> made;
    auto found = made.find(scale);
    if (found != made.end()) return found->second;
    valdoria::contentgen::GeneratorOptions options;
    options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
    options.outDir = workRoot() / ("content-" + std::to_string(scale));
    options.seed = kSeed;
    options.scale = scale;
    options.date = kDate;
    std::string error;
    if (!valdoria::contentgen::generateContent(options, nullptr, &error)) throw std::runtime_error(error);
    return made[scale] = options.outDir / valdoria::contentgen::kPackagesFolder / kLanguage;
}

void runUnzip(const fs::path& zip, const fs::path& dest) {
    benchruns::runProgram({"unzip", "-o", "-q", zip.string(), "-d", dest.string()});
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void freshFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

void compareWithUnzip(benchmark::State& state, const std::vector<fs::path>& zips) {
    const fs::path installed = workRoot() / "installed", unzipped = workRoot() / "unzipped";
    double oursTotal = 0, unzipTotal = 0;
    for (auto _ : state) {
        freshFolder(installed);
        freshFolder(unzipped);
        auto start = Clock::now();
        for (const auto& zip : zips) {
            auto result = valdoria::PackageInstaller::install(zip, installed);
            if (!result.ok) {
                state.SkipWithError(result.error.c_str());
                return;
            }
        }
        double ours = secondsSince(start);
        state.SetIterationTime(ours);
        oursTotal += ours;

        start = Clock::now();
        for (const auto& zip : zips) runUnzip(zip, unzipped);
        unzipTotal += secondsSince(start);
    }
    std::uintmax_t bytes = 0;
    for (const auto& zip : zips) bytes += fs::file_size(zip);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["vs_unzip"] = unzipTotal > 0 ? oursTotal / unzipTotal : 0;
    state.counters["unzip_ms"] = benchmark::Counter(unzipTotal * 1000 / static_cast<double>(state.iterations()));
}

// A first install: the eight packages of one language at scale 1.
void BM_InstallWholeContentScale1(benchmark::State& state) {
    std::vector<fs::path> zips;
    for (const auto& name : valdoria::UpdateApp::dbTable) zips.push_back(generated(1) / (name + ".zip"));
    compareWithUnzip(state, zips);
}
BENCHMARK(BM_InstallWholeContentScale1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The biggest package of a large territory: the places of scale 20.
void BM_InstallDataPackageScale20(benchmark::State& state) {
    compareWithUnzip(state, {generated(20) / "data.zip"});
}
BENCHMARK(BM_InstallDataPackageScale20)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

struct RemoveWorkRoot {
    ~RemoveWorkRoot() {
        std::error_code ec;
        fs::remove_all(workRoot(), ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RemoveWorkRoot cleanup;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

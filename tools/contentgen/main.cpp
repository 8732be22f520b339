// contentgen: builds the sample territory's content packages.
//   contentgen --out DIR [--territory FILE] [--seed N] [--scale N] [--date YYYY-MM-DD]
//              [--base-url URL] [--stamp TEXT] [--circuits N (3; 0 for none)]
#include <cstdio>
#include <ctime>
#include <string>

#include "tools/contentgen/Generator.h"

namespace {

// The date in the machine's own time zone, so it changes at local midnight. The ten characters and
// the terminator fit in the 16 bytes.
std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

// Returns the exit status for a bad command line, 2, which keeps it apart from the 1 of a failed
// generation.
int usage() {
    std::fprintf(stderr,
                 "usage: contentgen --out DIR [--territory FILE] [--seed N] [--scale N] [--date YYYY-MM-DD]\n"
                 "                  [--base-url URL] [--stamp TEXT] [--circuits N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    valdoria::contentgen::GeneratorOptions options;
    // VALDORIA_SOURCE_DIR has to be a string literal, because it is joined to the path at compile
    // time. The default therefore does not depend on the folder the tool is started from.
    options.territoryFile = VALDORIA_SOURCE_DIR "/data/territory.json";
    // Runs on different days start from different dates, so repeating an earlier output calls for
    // an explicit --date.
    options.date = today();
    options.circuitPackages = 3;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            // Each option takes a value, so a flag at the end of the line is an error. In --seed 7
            // --scale 2, i is 1 at the flag, 2 at its value, and the loop moves it on to 3.
            if (i + 1 >= argc) return usage();
            std::string value = argv[++i];
            if (arg == "--out") options.outDir = value;
            else if (arg == "--territory") options.territoryFile = value;
            else if (arg == "--seed") options.seed = std::stoull(value);
            else if (arg == "--scale") options.scale = std::stoi(value);
            else if (arg == "--date") options.date = value;
            else if (arg == "--base-url") options.baseUrl = value;
            else if (arg == "--stamp") options.stamp = value;
            else if (arg == "--circuits") options.circuitPackages = std::stoi(value);
            else return usage();
        }
    } catch (const std::exception&) {
        // std::stoull and std::stoi throw on text that is not a number and on one out of range.
        return usage();
    }
    // The output folder is the one setting without a default.
    if (options.outDir.empty()) return usage();
    valdoria::contentgen::GeneratorReport report;
    std::string error;
    if (!valdoria::contentgen::generateContent(options, &report, &error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("contentgen: %zu places, %zu events, %zu packages, %zu circuit packages in %s\n", report.places,
                report.events, report.packages, report.circuitPackages, options.outDir.c_str());
    return 0;
}

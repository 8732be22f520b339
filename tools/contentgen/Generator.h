#pragma once
// The content generator: from the territory file and a seed, the folder that the
// content server serves: the versions file, one zip per package and language, and
// the remote pictures of places and events (layout in ContentLayout.h).
#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/contentgen/World.h"

namespace valdoria::contentgen {

struct GeneratorOptions {
    std::filesystem::path territoryFile;
    std::filesystem::path outDir;
    std::uint64_t seed = 1;
    int scale = 1;
    std::string date;  // "YYYY-MM-DD": the only date the content depends on
    std::string baseUrl = "http://127.0.0.1:8765";
    std::string stamp;  // the stamp of every package; the date when empty
    // The first circuits whose packages are written too (spoken commentary needs espeak-ng and sox).
    int circuitPackages = 0;
};

struct GeneratorReport {
    std::size_t places = 0, events = 0, packages = 0, circuitPackages = 0;
};

bool generateContent(const GeneratorOptions& options, GeneratorReport* report, std::string* error);

// The world alone, for tools and tests that build on the same content (the circuit packages).
bool buildContentWorld(const GeneratorOptions& options, World* world, std::string* error);

}  // namespace valdoria::contentgen

#pragma once
// The packages of the first guided circuits, in the content server's layout: for each
// language, "<packages>/<language>/iCircuits/<downloadFull>.zip", holding the one
// folder <downloadFull>/ with the pictures of the circuit's stops, <language>/poi.db
// (table poi), the stops' spoken commentary as short WAV files in <language>/, and <downloadFull>.db
// with a small survey (table sondage). The commentary is spoken by espeak-ng and
// trimmed by sox at generation time.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/World.h"

namespace valdoria::contentgen {

// A package holds as many stops as the catalogue announces (numPoi), one after the other
// round a loop that begins at the circuit's own position. Neighbours stand this far apart
// (in degrees), so that their pins stand clear of each other on the closest offline map.
inline constexpr double kStopSpacingDegrees = 0.025;
// The commentary is cut to this length, which keeps the packages and the generation small.
inline constexpr double kCommentarySeconds = 1.5;

// Where the stop of that rank (from 1) stands.
GeoPoint circuitStopPosition(const Circuit& circuit, int rank);

// Writes the packages of the first count circuits below outDir; names receives the written
// archives relative to outDir.
bool writeCircuitPackages(const World& world, const std::filesystem::path& outDir, int count,
                          std::vector<std::string>* names, std::string* error);

}  // namespace valdoria::contentgen

#pragma once
// The region rings of the territory as data: the committed territory file
// (data/territory.json) is compiled into the app, and gpsInitRegionsData turns its
// regions into the location module's ring list, in the file's order, which is the
// order regions are tried in.
#include <string_view>
#include <vector>

#include "app/libs/gpsLib.h"

namespace valdoria {

// The territory file as it was committed.
std::string_view territoryData();

// One closed lon, lat ring per region of a territory file, in its order; regions without an
// integer id or a ring of three points are skipped (with a console line).
std::vector<RegionEntry> regionRingsOf(std::string_view territoryJson);

// Fills lib.regionPolygon with the rings of the committed territory.
void gpsInitRegionsData(GpsLib& lib);

}  // namespace valdoria

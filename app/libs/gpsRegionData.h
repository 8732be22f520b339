#pragma once
// The region rings of the territory as data: the committed territory file
// (data/territory.json) is compiled into the app, and gpsInitRegionsData turns its
// regions into the location module's ring list, in the file's order, which is the
// order regions are tried in.
#include <string_view>

namespace valdoria {

class GpsLib;

// The territory file as it was committed.
std::string_view territoryData();

// Fills lib.regionPolygon with one closed lon, lat ring per region of the territory.
void gpsInitRegionsData(GpsLib& lib);

}  // namespace valdoria

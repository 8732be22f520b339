#pragma once
// The head of an area list before the rest of it is read: the rows nearest a point,
// found by a box that grows around the point until the circle inside it holds a
// page of rows. Every row nearer than that circle's edge lies in the box, so those
// rows are the first ones of the whole result sorted nearest first.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/database/contentConnections.h"
#include "app/database/contentRows.h"
#include "app/database/queryCondition.h"
#include "app/libs/gpsLib.h"

namespace valdoria::queryAccess {

struct NearestRows {
    std::vector<PoiRow> rows;  // nearest first; rows at one distance in rowid order
    bool whole = false;        // every row of the condition is there
};

// The radius (km) of the circle around (lat, lon) that lies wholly inside the box.
double innerRadiusKm(const BoundingBox& box, double lat, double lon);

// The first count rows of the table with the condition, nearest (lat, lon) first, read
// with the list's columns. The condition holds a box of radiusKm around that point
// (the rows have positions): no row outside it is looked for. A code that the condition
// asks the category list to hold lets the index leave the other rows out. With the
// guide's index, the rows are read from its copy of the list's columns, so the
// condition names only those columns.
NearestRows nearestRows(ContentConnections& connections, const std::filesystem::path& file, std::string_view table,
                        const Condition& condition, const std::optional<std::string>& code, const GpsLib& gps,
                        double lat, double lon, double radiusKm, std::size_t count);

// The first count rows of the table with the condition among those the name index finds
// for phrase, nearest (lat, lon) first (a row without a position counts as 0 km), read
// with the list's columns: the index's positions rank every row the phrase finds, and
// rows are read from the nearest on until count of them meet the condition. Nothing
// when the file has no such index: then only the whole list sorted gives its head.
std::optional<NearestRows> nearestNamed(ContentConnections& connections, const std::filesystem::path& file,
                                        std::string_view table, const Condition& condition, const std::string& phrase,
                                        const GpsLib& gps, double lat, double lon, std::size_t count);

}  // namespace valdoria::queryAccess

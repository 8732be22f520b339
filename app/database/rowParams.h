#pragma once
// Content rows handed to another screen in its params: one member per column, named
// as the column, null where the row has no value, so the receiving screen reads the
// row as the query layer gave it.
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/contentRows.h"

namespace valdoria {

nlohmann::json rowParams(const RegionRow& row);
// The region row a screen was handed (members of the wrong type read as absent).
RegionRow regionRowOf(const nlohmann::json& params);
nlohmann::json rowParams(const InfoItemRow& row);
// The entry a screen was handed (members of the wrong type read as absent).
InfoItemRow infoItemRowOf(const nlohmann::json& params);
nlohmann::json rowParams(const std::vector<InfoItemRow>& rows);
nlohmann::json rowParams(const MemberRow& row);

// The row back from its params: a member that is absent, null or not of the column's
// type leaves the column empty.
MemberRow memberRowOf(const nlohmann::json& params);

// With the package name as "uId".
nlohmann::json rowParams(const CircuitRow& row);

}  // namespace valdoria

#pragma once
// Which column fills which field of each content row record.
#include <vector>

#include "app/database/contentRows.h"
#include "app/database/rowReader.h"

namespace valdoria::contentFields {

const std::vector<RowField<PoiRow>>& poi();  // also the events table
// The columns of poi() that the item lists, their maps and their filters read: name,
// place, dates, stars and price, picture, the codes the categories filter on.
const std::vector<RowField<PoiRow>>& poiList();
// The row as a list query reads it: only the list's columns, marked as such.
PoiRow listColumnsOf(const PoiRow& row);
const std::vector<RowField<CityRow>>& city();
const std::vector<RowField<RegionRow>>& region();
const std::vector<RowField<MemberRow>>& member();
const std::vector<RowField<InfoCategoryRow>>& infoCategory();
const std::vector<RowField<InfoItemRow>>& infoItem();
const std::vector<RowField<CircuitRow>>& circuit();
const std::vector<RowField<TravelOfferRow>>& travelOffer();
const std::vector<RowField<OriginRow>>& origin();
const std::vector<RowField<FeatureRow>>& feature();
const std::vector<RowField<AdRow>>& ad();

}  // namespace valdoria::contentFields

/*
 * Each builder reads the world and returns one filled table, which the package writer groups into
 * database files; those without a language parameter give the same rows for each language.
 */
#pragma once
// The tables of each content database, built from the world for one language.
#include <string>
#include <vector>

#include "tools/contentgen/TableWriter.h"
#include "tools/contentgen/World.h"

namespace valdoria::contentgen {

Table poiTable(const World& world, const std::string& language);
Table eventsTable(const World& world, const std::string& language);
Table cityTable(const World& world);
Table membersTable(const World& world, const std::string& language);
Table settingsTable(const World& world, const std::string& language);
Table regionsTable(const World& world, const std::string& language);
Table circuitTable(const World& world, const std::string& language);
Table travelOfferTable(const World& world);
Table whereAreYouTable(const World& world, const std::string& language);
Table infoCategoryTable(const World& world, const std::string& language);
// The caller passes the items because two lists of the world share this layout. withCategory adds
// catId as the first column.
Table infoItemTable(const std::vector<InfoItem>& items, const std::string& language, bool withCategory);
Table adsTable(const World& world);
Table featuresTable(const World& world);

}  // namespace valdoria::contentgen

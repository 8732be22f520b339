/*
 * Turns region and info-item rows into JSON objects, starting both from the contact columns they
 * share and then adding their own. An empty column keeps its key and holds null, so a reader has
 * to test for null, not for a missing key.
 */
#include "app/screens/rowParams.h"

namespace valdoria {

namespace {

template <class T>
nlohmann::json value(const std::optional<T>& v) {
    // A default-built json is null.
    return v ? nlohmann::json(*v) : nlohmann::json();
}

nlohmann::json contactParams(const ContactColumns& row) {
    return {{"id", value(row.id)},       {"lat", value(row.lat)},     {"lon", value(row.lon)},
            {"phone", value(row.phone)}, {"email", value(row.email)}, {"web", value(row.web)}};
}

}  // namespace

nlohmann::json rowParams(const RegionRow& row) {
    nlohmann::json out = contactParams(row);
    out["regId"] = value(row.regId);
    out["title"] = value(row.title);
    out["infoImg"] = value(row.infoImg);
    out["info"] = value(row.info);
    return out;
}

nlohmann::json rowParams(const InfoItemRow& row) {
    nlohmann::json out = contactParams(row);
    out["catId"] = value(row.catId);
    out["title"] = value(row.title);
    out["info"] = value(row.info);
    out["moreInfo"] = value(row.moreInfo);
    return out;
}

// No rows give an empty array, not null; row order is kept.
nlohmann::json rowParams(const std::vector<InfoItemRow>& rows) {
    nlohmann::json out = nlohmann::json::array();
    for (const InfoItemRow& row : rows) out.push_back(rowParams(row));
    return out;
}

}  // namespace valdoria

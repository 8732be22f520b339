/*
 * Converts content rows to JSON objects and back, so a row can travel in a screen's params. Going
 * out, contactParams writes the contact columns that the region, entry and member rows share, and
 * the rowParams overload adds the row's own. Coming back, readContact and column look each member
 * up by the same name, so a key spelled differently on one side comes back as an empty column.
 * Circuit rows are written from the contentFields table instead and have no reader here.
 */
#include "app/database/rowParams.h"

#include <type_traits>

#include "app/database/contentFields.h"

namespace valdoria {

namespace {

// An empty optional becomes JSON null rather than a left-out key, so the keys of an object don't
// depend on which values a row has.
template <class T>
nlohmann::json value(const std::optional<T>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json();
}
nlohmann::json value(const std::string& v) { return v; }

// Each inner pair starts with a string, so the JSON library builds an object from this list and
// not an array of arrays.
nlohmann::json contactParams(const ContactColumns& row) {
    return {{"id", value(row.id)},       {"lat", value(row.lat)},     {"lon", value(row.lon)},
            {"phone", value(row.phone)}, {"email", value(row.email)}, {"web", value(row.web)}};
}

// Reads one member without throwing: params that are no object, a missing key, null and a value of
// another type all end as an empty optional.
template <class T>
std::optional<T> column(const nlohmann::json& params, const char* name) {
    if (!params.is_object()) return std::nullopt;
    auto found = params.find(name);
    if (found == params.end()) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) {
        if (found->is_string()) return found->template get<std::string>();
    } else {
        // Integers and floating-point numbers both pass, so a "lat" sent as 50 is read as 50.0,
        // while the string "50" leaves the column empty.
        if (found->is_number()) return found->template get<T>();
    }
    return std::nullopt;
}

// The contact columns of a row handed over in params.
void readContact(const nlohmann::json& params, ContactColumns& row) {
    row.id = column<std::string>(params, "id");
    row.lat = column<double>(params, "lat");
    row.lon = column<double>(params, "lon");
    row.phone = column<std::string>(params, "phone");
    row.email = column<std::string>(params, "email");
    row.web = column<std::string>(params, "web");
}

}  // namespace

RegionRow regionRowOf(const nlohmann::json& params) {
    RegionRow row;
    readContact(params, row);
    row.regId = column<std::int64_t>(params, "regId");
    row.title = column<std::string>(params, "title");
    row.infoImg = column<std::string>(params, "infoImg");
    row.info = column<std::string>(params, "info");
    return row;
}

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

InfoItemRow infoItemRowOf(const nlohmann::json& params) {
    InfoItemRow row;
    readContact(params, row);
    row.catId = column<std::string>(params, "catId");
    row.title = column<std::string>(params, "title");
    row.info = column<std::string>(params, "info");
    row.moreInfo = column<std::string>(params, "moreInfo");
    return row;
}

nlohmann::json rowParams(const std::vector<InfoItemRow>& rows) {
    // Starting from an array makes an empty list come out as [], where a default JSON value would
    // be null.
    nlohmann::json out = nlohmann::json::array();
    for (const InfoItemRow& row : rows) out.push_back(rowParams(row));
    return out;
}

nlohmann::json rowParams(const MemberRow& row) {
    nlohmann::json out = contactParams(row);
    out["eCat"] = value(row.eCat);
    out["name"] = value(row.name);
    out["logo"] = value(row.logo);
    out["info"] = value(row.info);
    return out;
}

MemberRow memberRowOf(const nlohmann::json& params) {
    MemberRow row;
    readContact(params, row);
    row.eCat = column<std::string>(params, "eCat");
    row.name = column<std::string>(params, "name");
    row.logo = column<std::string>(params, "logo");
    row.info = column<std::string>(params, "info");
    return row;
}

nlohmann::json rowParams(const CircuitRow& row) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& field : contentFields::circuit()) {
        // Each field holds a pointer to a member of one of several types; visit unpacks it and the
        // value overload for that type does the conversion.
        std::visit([&](auto member) { out[std::string(field.column)] = value(row.*member); }, field.member);
    }
    // Set after the loop, so it wins over a column of the same name.
    out["uId"] = row.uId;
    return out;
}

}  // namespace valdoria

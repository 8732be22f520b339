/*
 * Maps the columns of the content tables to the record members they fill, one table of pairs per
 * kind of row. Each accessor builds its table in a function-local static on its first call and
 * returns a reference to that same vector from then on, so callers may keep it for the run.
 * Records that derive from ContactColumns get their six contact columns appended by addContact.
 * The poiList table is a subset of poi; it drives the copy in listColumnsOf and also decides which
 * columns the index in contentIndex.cpp lays out by position.
 */
#include "app/database/contentFields.h"

namespace valdoria::contentFields {

namespace {

// The contact columns of a record that derives from ContactColumns.
template <class Row>
void addContact(std::vector<RowField<Row>>& fields) {
    // These members are declared in ContactColumns, so a plain &Row::id has the type of a pointer
    // to a member of the base. The casts turn them into pointers to members of Row, the record
    // that RowField<Row> describes.
    fields.push_back({"id", static_cast<OptText Row::*>(&Row::id)});
    fields.push_back({"lat", static_cast<OptReal Row::*>(&Row::lat)});
    fields.push_back({"lon", static_cast<OptReal Row::*>(&Row::lon)});
    fields.push_back({"phone", static_cast<OptText Row::*>(&Row::phone)});
    fields.push_back({"email", static_cast<OptText Row::*>(&Row::email)});
    fields.push_back({"web", static_cast<OptText Row::*>(&Row::web)});
}

}  // namespace

const std::vector<RowField<PoiRow>>& poi() {
    using R = PoiRow;
    // PoiRow::id is a plain string while the other members here are optional, so a missing id
    // cannot be told from an empty one. The flags isEvent and listColumnsOnly are left out because
    // no column fills them.
    static const std::vector<RowField<R>> f = {
        {"id", &R::id},           {"name", &R::name},       {"stripName", &R::stripName}, {"eType", &R::eType},
        {"eCat", &R::eCat},       {"eFood", &R::eFood},     {"eAct", &R::eAct},           {"eLocation", &R::eLocation},
        {"uPickUp", &R::uPickUp}, {"service", &R::service}, {"paiment", &R::paiment},     {"resType", &R::resType},
        {"eBHour", &R::eBHour},   {"rMob", &R::rMob},       {"member", &R::member},       {"city", &R::city},
        {"place", &R::place},     {"address", &R::address}, {"zip", &R::zip},             {"lat", &R::lat},
        {"lon", &R::lon},         {"regId", &R::regId},     {"img", &R::img},             {"info", &R::info},
        {"openDate", &R::openDate}, {"hStars", &R::hStars}, {"restoPrice", &R::restoPrice},
        {"reservable", &R::reservable}, {"phone", &R::phone}, {"email", &R::email},       {"web", &R::web},
        {"bDate", &R::bDate},     {"eDate", &R::eDate},
    };
    return f;
}

const std::vector<RowField<PoiRow>>& poiList() {
    using R = PoiRow;
    // The near table of the content index takes its columns from this list. An index built before
    // a change here keeps the old columns while its recorded source file still matches, so such a
    // change goes together with a new contentIndex::kLayout.
    static const std::vector<RowField<R>> f = {
        {"id", &R::id},       {"name", &R::name},   {"eType", &R::eType},   {"eCat", &R::eCat},
        {"eFood", &R::eFood}, {"city", &R::city},   {"lat", &R::lat},       {"lon", &R::lon},
        {"img", &R::img},     {"hStars", &R::hStars}, {"restoPrice", &R::restoPrice}, {"bDate", &R::bDate},
        {"eDate", &R::eDate},
    };
    return f;
}

PoiRow listColumnsOf(const PoiRow& row) {
    PoiRow list;
    // Visiting the member pointer gives its exact type, so texts, reals and integers are copied by
    // the same line. A member outside the list keeps its default: a row with a phone and a city
    // comes out with the city and no phone.
    for (const auto& field : poiList()) std::visit([&](auto member) { list.*member = row.*member; }, field.member);
    // Neither flag belongs to a column, so the loop above does not reach them and they are set by
    // hand.
    list.isEvent = row.isEvent;
    // Tells a reader that an empty phone or address here means not read, not absent from the
    // content. The flag takes part in PoiRow's comparison, so a full row never equals its own list
    // copy.
    list.listColumnsOnly = true;
    return list;
}

const std::vector<RowField<CityRow>>& city() {
    static const std::vector<RowField<CityRow>> f = {{"name", &CityRow::name}, {"lat", &CityRow::lat}, {"lon", &CityRow::lon}};
    return f;
}

const std::vector<RowField<RegionRow>>& region() {
    // The lambda runs once, during the static's initialisation, so that the vector can be extended
    // by addContact and still be const afterwards. The record's own columns come first and the
    // contact columns last.
    static const std::vector<RowField<RegionRow>> f = [] {
        std::vector<RowField<RegionRow>> v = {{"regId", &RegionRow::regId}, {"title", &RegionRow::title},
                                              {"infoImg", &RegionRow::infoImg}, {"info", &RegionRow::info}};
        addContact(v);
        return v;
    }();
    return f;
}

const std::vector<RowField<MemberRow>>& member() {
    static const std::vector<RowField<MemberRow>> f = [] {
        // The contact id and the member code are separate columns: eCat is the one that
        // PoiRow::member refers to, while id comes from addContact.
        std::vector<RowField<MemberRow>> v = {{"eCat", &MemberRow::eCat}, {"name", &MemberRow::name},
                                              {"logo", &MemberRow::logo}, {"info", &MemberRow::info}};
        addContact(v);
        return v;
    }();
    return f;
}

const std::vector<RowField<InfoCategoryRow>>& infoCategory() {
    using R = InfoCategoryRow;
    static const std::vector<RowField<R>> f = {{"catId", &R::catId}, {"name", &R::name}, {"icon", &R::icon}};
    return f;
}

const std::vector<RowField<InfoItemRow>>& infoItem() {
    static const std::vector<RowField<InfoItemRow>> f = [] {
        std::vector<RowField<InfoItemRow>> v = {{"catId", &InfoItemRow::catId}, {"title", &InfoItemRow::title},
                                                {"info", &InfoItemRow::info}, {"moreInfo", &InfoItemRow::moreInfo}};
        addContact(v);
        return v;
    }();
    return f;
}

const std::vector<RowField<CircuitRow>>& circuit() {
    using R = CircuitRow;
    // CircuitRow does not derive from ContactColumns, so its position, phone, email and web are
    // listed here directly. uId is absent because it is no column. The strings are the content's
    // column names and keep their spelling, lenghtInTime included.
    static const std::vector<RowField<R>> f = {
        {"id", &R::id},
        {"downloadFull", &R::downloadFull},
        {"versionDate", &R::versionDate},
        {"name", &R::name},
        {"img", &R::img},
        {"info", &R::info},
        {"numPoi", &R::numPoi},
        {"lenghtInTime", &R::lenghtInTime},
        {"distance", &R::distance},
        {"transportType", &R::transportType},
        {"visitDayOrNight", &R::visitDayOrNight},
        {"audience", &R::audience},
        {"difficulty", &R::difficulty},
        {"lat", &R::lat},
        {"lon", &R::lon},
        {"city", &R::city},
        {"bDate", &R::bDate},
        {"eDate", &R::eDate},
        {"phone", &R::phone},
        {"email", &R::email},
        {"web", &R::web},
    };
    return f;
}

const std::vector<RowField<TravelOfferRow>>& travelOffer() {
    using R = TravelOfferRow;
    static const std::vector<RowField<R>> f = {
        {"countryCode", &R::countryCode}, {"web", &R::web}, {"imgL", &R::imgL}, {"imgP", &R::imgP}};
    return f;
}

const std::vector<RowField<OriginRow>>& origin() {
    using R = OriginRow;
    static const std::vector<RowField<R>> f = {{"countryCodeName", &R::countryCodeName},
                                               {"countryCode", &R::countryCode},
                                               {"countryAdminCode", &R::countryAdminCode}};
    return f;
}

const std::vector<RowField<FeatureRow>>& feature() {
    using R = FeatureRow;
    static const std::vector<RowField<R>> f = {
        {"imgName", &R::imgName}, {"iconName", &R::iconName}, {"fr", &R::fr}, {"en", &R::en}};
    return f;
}

const std::vector<RowField<AdRow>>& ad() {
    using R = AdRow;
    // Here id is an integer while poiId is text like PoiRow::id, and regId is text where
    // PoiRow::regId is an integer, so region values of the two records cannot be compared without
    // a conversion.
    static const std::vector<RowField<R>> f = {
        {"id", &R::id},         {"img", &R::img},         {"imgL", &R::imgL},     {"poiId", &R::poiId},
        {"poiType", &R::poiType}, {"web", &R::web},       {"bDate", &R::bDate},   {"eDate", &R::eDate},
        {"target", &R::target}, {"regId", &R::regId},     {"countryCode", &R::countryCode},
        {"countryAdminCode", &R::countryAdminCode}};
    return f;
}

}  // namespace valdoria::contentFields

#pragma once
// The rows of the content databases as the query layer returns them: one field per
// column the guide reads, named as the column, empty when the content leaves the
// column out or NULL.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace valdoria {

using OptText = std::optional<std::string>;
using OptReal = std::optional<double>;
using OptInt = std::optional<std::int64_t>;

// A row of table poi of data.db, or of table events of events.db. Places and events
// share one record because every reader (lists, item page, map, user lists, trips)
// takes either and tells them apart by bDate; the query layer sets isEvent on every
// row read from events.
struct PoiRow {
    std::string id;
    OptText name, stripName, eType, eCat, eFood, eAct, eLocation, uPickUp, service, paiment, resType, eBHour, rMob,
        member;
    OptText city, place, address, zip;
    OptReal lat, lon;
    OptInt regId;
    OptText img, info, openDate;
    OptInt hStars;
    OptText restoPrice, reservable, phone, email, web;
    OptText bDate, eDate;  // events: first and last day, "YYYY-MM-DD"
    bool isEvent = false;
    bool listColumnsOnly = false;
    bool operator==(const PoiRow&) const = default;
};
using EventRow = PoiRow;

// {itemId, type}: type 0 a place, 1 an event; any other type matches nothing.
struct ItemRef {
    std::string itemId;
    int type = 0;
    bool operator==(const ItemRef&) const = default;
};

// The sub-category codes found in a query result, plus "wtd.all" when any was found.
using CategorySet = std::set<std::string, std::less<>>;
inline constexpr const char* kAllCategories = "wtd.all";

struct CityRow {
    OptText name;
    OptReal lat, lon;
};

// The contact columns that the contact bar shows a button for, where the content has them.
struct ContactColumns {
    OptText id;
    OptReal lat, lon;
    OptText phone, email, web;
};

struct RegionRow : ContactColumns {
    OptInt regId;
    OptText title, infoImg, info;  // the picture is "regions/" + infoImg + ".jpg"
};

struct MemberRow : ContactColumns {
    OptText eCat, name, logo, info;  // eCat: the member code of PoiRow::member; logo under "members/"
};

struct InfoCategoryRow {
    OptText catId, name, icon;  // icon under "infoPratiqueIcons/"
};

struct InfoItemRow : ContactColumns {
    OptText catId, title, info, moreInfo;
};

struct CircuitRow {
    OptText id, downloadFull, versionDate, name, img, info;
    std::string uId;  // the package name, copied from downloadFull by the query layer
    OptInt numPoi;
    OptText lenghtInTime, distance, transportType, visitDayOrNight, audience, difficulty;
    OptReal lat, lon;
    OptText city, bDate, eDate, phone, email, web;
};

struct TravelOfferRow {
    OptText countryCode, web, imgL, imgP;  // banners under "travelOffer/"
};

struct OriginRow {
    OptText countryCodeName, countryCode, countryAdminCode;
};

struct FeatureRow {
    OptText imgName, iconName, fr, en;
};

// A row of table ads of ads.db. regId and poiType are read as text, so that a value that
// holds no number can be told from NULL.
struct AdRow {
    OptInt id;
    OptText img, imgL;  // under "ads/"; imgL the wide picture of the home screen
    OptText poiId, poiType, web;
    OptText bDate, eDate;  // "YYYY-MM-DD", both days included
    OptText target, regId, countryCode, countryAdminCode;
};

}  // namespace valdoria

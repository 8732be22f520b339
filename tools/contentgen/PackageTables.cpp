/*
 * Turns the records of the world into tables in memory, ready to be written as databases. Each
 * builder names its columns through columns(), then adds one row per record, choosing texts for
 * the requested language where they are translated. Cells are matched to columns by position
 * alone, so the column list and the row must change together; the builders do not check this.
 * Builders whose last columns are a contact share addContact, which fixes the order of those six
 * cells. The world is only read, so tables can be built in any order.
 */
#include "tools/contentgen/PackageTables.h"

#include "tools/contentgen/Names.h"

namespace valdoria::contentgen {

namespace {

// Keeps the names in the order given, which is the order the rows must follow. A column is TEXT
// unless typed gives it another type by exact name, so a numeric column that is left out of typed
// is declared as TEXT.
std::vector<Column> columns(std::initializer_list<const char*> names, const std::vector<std::pair<std::string, std::string>>& typed = {}) {
    std::vector<Column> out;
    for (const char* n : names) {
        std::string type = "TEXT";
        for (const auto& [name, t] : typed) {
            if (name == n) type = t;
        }
        out.push_back({n, type});
    }
    return out;
}

// Appends the id, lat, lon, phone, email and web cells, so a table that uses it must end with
// those columns in that order. It adds six cells on either path.
void addContact(std::vector<Value>& row, const Contact& c, bool withPosition = true) {
    row.push_back(text(c.id));
    // A position of exactly 0, 0 means that none is known and gives two empty values instead of a
    // point at sea. One coordinate alone may be zero: 0, 12.5 is still written.
    if (withPosition && (c.position.lat != 0 || c.position.lon != 0)) {
        row.push_back(real(c.position.lat));
        row.push_back(real(c.position.lon));
    } else {
        row.push_back(Value{});
        row.push_back(Value{});
    }
    row.push_back(text(c.phone));
    row.push_back(text(c.email));
    row.push_back(text(c.web));
}

// Takes the address by value, so the world keeps its placeholder for the next language. Only the
// first "{lang}" is replaced, its six characters giving way to the language code; an address
// without one comes back unchanged.
std::string replaceLang(std::string address, const std::string& language) {
    auto at = address.find("{lang}");
    if (at != std::string::npos) address.replace(at, 6, language);
    return address;
}

}  // namespace

// Only info is translated here; the name and the other texts are the same in each language.
// stripName is computed from the name while the row is built, so the two cannot drift apart. The
// closing list repeats four column names, so renaming one of those columns means changing it there
// too.
Table poiTable(const World& world, const std::string& language) {
    Table t{"poi",
            columns({"id", "name", "stripName", "eType", "eCat", "eFood", "eAct", "eLocation", "uPickUp", "service",
                     "paiment", "resType", "eBHour", "rMob", "member", "city", "place", "address", "zip", "lat",
                     "lon", "regId", "img", "info", "openDate", "hStars", "restoPrice", "reservable", "phone",
                     "email", "web"},
                    {{"lat", "REAL"}, {"lon", "REAL"}, {"regId", "INTEGER"}, {"hStars", "INTEGER"}}),
            {},
            {"id", "lat", "city", "regId"}};
    for (const auto& p : world.places) {
        // Thirty-one cells for thirty-one columns. Unlike addContact, this writes lat and lon as
        // they are, even when both are zero. A star count of 0 becomes an empty value, so places
        // without stars do not appear as rated zero.
        t.rows.push_back({text(p.id), text(p.name), text(Names::stripName(p.name)), text(p.eType), text(p.eCat),
                          text(p.eFood), text(p.eAct), text(p.eLocation), text(p.uPickUp), text(p.service),
                          text(p.paiment), text(p.resType), text(p.eBHour), text(p.rMob), text(p.member), text(p.city),
                          text(p.place), text(p.address), text(p.zip), real(p.position.lat), real(p.position.lon),
                          integer(p.regId), text(p.img), text(p.info.in(language)), text(p.openDate),
                          p.hStars ? integer(p.hStars) : Value{}, text(p.restoPrice), text(p.reservable),
                          text(p.phone), text(p.email), text(p.web)});
    }
    return t;
}

// Looks like the poi table, but the rows are not interchangeable: here resType, paiment and
// service follow the dates in that order, while poi has service, paiment and resType. Copying a
// row from one to the other would put values under the wrong columns.
Table eventsTable(const World& world, const std::string& language) {
    Table t{"events",
            columns({"id", "name", "stripName", "eCat", "city", "place", "address", "zip", "lat", "lon", "regId", "img",
                     "info", "bDate", "eDate", "resType", "paiment", "service", "rMob", "phone", "email", "web"},
                    {{"lat", "REAL"}, {"lon", "REAL"}, {"regId", "INTEGER"}}),
            {},
            {"id", "lat", "city", "regId"}};
    for (const auto& e : world.events) {
        t.rows.push_back({text(e.id), text(e.name), text(Names::stripName(e.name)), text(e.eCat), text(e.city),
                          text(e.place), text(e.address), text(e.zip), real(e.position.lat), real(e.position.lon),
                          integer(e.regId), text(e.img), text(e.info.in(language)), text(e.bDate), text(e.eDate),
                          text(e.resType), text(e.paiment), text(e.service), text(e.rMob), text(e.phone),
                          text(e.email), text(e.web)});
    }
    return t;
}

// Takes no language because its rows hold only a name, numbers and a region. The regId column is
// filled from the city's regionId.
Table cityTable(const World& world) {
    Table t{"city", columns({"name", "lat", "lon", "regId"}, {{"lat", "REAL"}, {"lon", "REAL"}, {"regId", "INTEGER"}}), {}, {}};
    for (const auto& c : world.cities) {
        t.rows.push_back({text(c.name), real(c.position.lat), real(c.position.lon), integer(c.regionId)});
    }
    return t;
}

Table membersTable(const World& world, const std::string& language) {
    Table t{"members",
            columns({"eCat", "name", "logo", "info", "id", "lat", "lon", "phone", "email", "web"},
                    {{"lat", "REAL"}, {"lon", "REAL"}}),
            {},
            {}};
    for (const auto& m : world.members) {
        // The member's code goes into the column called eCat. These four cells must come before
        // addContact, which supplies the other six of the ten columns.
        std::vector<Value> row{text(m.code), text(m.name), text(m.logo), text(m.info.in(language))};
        addContact(row, m.contact);
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Gives exactly one row, whatever the world holds. The country name and the two share texts have a
// version per language, while the two hotel addresses are single strings whose placeholder is
// filled in here.
Table settingsTable(const World& world, const std::string& language) {
    const ContentSettingsRow& s = world.settings;
    Table t{"settings",
            columns({"dbVersion", "countryCode", "countryAdminCode", "countryName", "showAccount", "showMeteo",
                     "showComments", "showHotelReservation", "hotelReservationTargetUrl", "hotelReservationDefaultUrl",
                     "facebookSharePoi", "twitterSharePoi"},
                    {{"dbVersion", "INTEGER"}, {"showAccount", "INTEGER"}, {"showMeteo", "INTEGER"},
                     {"showComments", "INTEGER"}, {"showHotelReservation", "INTEGER"}}),
            {},
            {}};
    t.rows.push_back({integer(s.dbVersion), text(s.countryCode), text(s.countryAdminCode), text(s.countryName.in(language)),
                      integer(s.showAccount), integer(s.showMeteo), integer(s.showComments),
                      integer(s.showHotelReservation), text(replaceLang(s.hotelReservationTargetUrl, language)),
                      text(replaceLang(s.hotelReservationDefaultUrl, language)), text(s.facebookSharePoi.in(language)),
                      text(s.twitterSharePoi.in(language))});
    return t;
}

// infoImg is stored without a file extension; contentsOf in PackageWriter.cpp adds ".jpg" when it
// names the picture. For "north" the cell holds "north" and the file is "regions/north.jpg".
Table regionsTable(const World& world, const std::string& language) {
    Table t{"regions",
            columns({"regId", "title", "infoImg", "info", "id", "lat", "lon", "phone", "email", "web"},
                    {{"regId", "INTEGER"}, {"lat", "REAL"}, {"lon", "REAL"}}),
            {},
            {}};
    for (const auto& r : world.regions) {
        std::vector<Value> row{integer(r.regId), text(r.title.in(language)), text(r.infoImg), text(r.info.in(language))};
        addContact(row, r.contact);
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table circuitTable(const World& world, const std::string& language) {
    Table t{"circuit",
            columns({"id", "downloadFull", "versionDate", "name", "img", "info", "numPoi", "lenghtInTime", "distance",
                     "transportType", "visitDayOrNight", "audience", "difficulty", "lat", "lon", "city", "bDate",
                     "eDate", "phone", "email", "web"},
                    {{"id", "INTEGER"}, {"numPoi", "INTEGER"}, {"lat", "REAL"}, {"lon", "REAL"}}),
            {},
            {}};
    for (const auto& c : world.circuits) {
        // The position comes from the circuit itself, and only phone, email and web come from its
        // contact. That is why addContact is not used: it would add the contact's id and position
        // as well. Duration and distance are stored as text, not as numbers to calculate with.
        t.rows.push_back({integer(c.id), text(c.downloadFull), text(c.versionDate), text(c.name.in(language)),
                          text(c.img), text(c.info.in(language)), integer(c.numPoi), text(c.lenghtInTime),
                          text(c.distance), text(c.transportType), text(c.visitDayOrNight), text(c.audience),
                          text(c.difficulty.in(language)), real(c.position.lat), real(c.position.lon), text(c.city),
                          text(c.bDate), text(c.eDate), text(c.contact.phone), text(c.contact.email),
                          text(c.contact.web)});
    }
    return t;
}

// Both picture names are stored complete with whatever extension they have, because the package
// writer uses them unchanged as file names.
Table travelOfferTable(const World& world) {
    Table t{"travelOffer", columns({"countryCode", "web", "imgL", "imgP"}), {}, {}};
    for (const auto& o : world.travelOffers) t.rows.push_back({text(o.countryCode), text(o.web), text(o.imgL), text(o.imgP)});
    return t;
}

// Only the displayed name changes with the language; the two codes stay the same in each version
// of the table.
Table whereAreYouTable(const World& world, const std::string& language) {
    Table t{"whereAreYou", columns({"countryCodeName", "countryCode", "countryAdminCode"}), {}, {}};
    for (const auto& o : world.origins) {
        t.rows.push_back({text(o.countryCodeName.in(language)), text(o.countryCode), text(o.countryAdminCode)});
    }
    return t;
}

// Shares infoPratique.db with the item table, whose rows carry a catId too. The ids are not
// translated, so they agree in each language.
Table infoCategoryTable(const World& world, const std::string& language) {
    Table t{"category", columns({"catId", "name", "icon"}), {}, {}};
    for (const auto& c : world.infoCategories) t.rows.push_back({text(c.catId), text(c.name.in(language)), text(c.icon)});
    return t;
}

// Serves two databases: infoPratique.db with the category column and helpApp.db without it. Both
// tables are called "item", so they cannot go into the same database.
Table infoItemTable(const std::vector<InfoItem>& items, const std::string& language, bool withCategory) {
    Table t{"item",
            withCategory ? columns({"catId", "title", "info", "moreInfo", "id", "lat", "lon", "phone", "email", "web"},
                                   {{"lat", "REAL"}, {"lon", "REAL"}})
                         : columns({"title", "info", "moreInfo", "id", "lat", "lon", "phone", "email", "web"},
                                   {{"lat", "REAL"}, {"lon", "REAL"}}),
            {},
            {}};
    for (const auto& it : items) {
        std::vector<Value> row;
        // Must follow the same flag as the column list above. With the category a row has ten
        // cells, without it nine.
        if (withCategory) row.push_back(text(it.catId));
        row.push_back(text(it.title.in(language)));
        row.push_back(text(it.info.in(language)));
        row.push_back(text(it.moreInfo.in(language)));
        // An item without a contact still gets its six contact cells, from an empty Contact, so
        // its row stays as long as the others.
        addContact(row, it.contact.value_or(Contact{}));
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table adsTable(const World& world) {
    Table t{"ads",
            columns({"id", "img", "imgL", "poiId", "poiType", "web", "bDate", "eDate", "target", "regId", "countryCode",
                     "countryAdminCode"},
                    {{"id", "INTEGER"}, {"poiType", "INTEGER"}, {"regId", "INTEGER"}}),
            {},
            {}};
    for (const auto& a : world.ads) {
        // A missing poiType or regId becomes an empty value, while one that is present is written
        // even when it is 0. This differs from hStars in the poi table, where 0 itself counts as
        // missing.
        t.rows.push_back({integer(a.id), text(a.img), text(a.imgL), text(a.poiId),
                          a.poiType ? integer(*a.poiType) : Value{}, text(a.web), text(a.bDate), text(a.eDate),
                          text(a.target), a.regId ? integer(*a.regId) : Value{}, text(a.countryCode),
                          text(a.countryAdminCode)});
    }
    return t;
}

// Puts French and English side by side in one row, so the table does not depend on the package's
// language. A third language would need a new column as well as a new text.
Table featuresTable(const World& world) {
    Table t{"features", columns({"imgName", "iconName", "fr", "en"}), {}, {}};
    for (const auto& f : world.features) t.rows.push_back({text(f.imgName), text(f.iconName), text(f.text.fr), text(f.text.en)});
    return t;
}

}  // namespace valdoria::contentgen

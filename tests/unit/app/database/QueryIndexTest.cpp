// The guide's content index changes how fast the area and name searches are, never
// what they find: every search is run twice over the generated content, at scale 1
// and at scale 20, once as plain SQL over the content files and once narrowed by the
// index built as an install builds it, and both give the same rows (in any order:
// the queries promise none; wide boxes read the table through, narrow ones look their
// rows up in the box index, and both come up here). The lists' rows hold only the columns a list shows: each
// is those columns of the whole row, as a plain SELECT * reads it, and the whole row is
// what the item page reads. An index left from another version of a file, or laid out
// otherwise, is unused.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "ContentFixture.h"
#include "app/database/contentFields.h"
#include "app/database/contentIndex.h"
#include "app/database/rowReader.h"
#include "app/render/renderLists.h"
#include "platform/storage/Sqlite.h"

namespace contentfixture {
namespace {

namespace fs = std::filesystem;
using valdoria::PoiRow;
using valdoria::ThematicQuery;

constexpr double kCentreLat = 45.9973606, kCentreLon = -73.2766034;  // the territory's centre
const char* kCity = "Havre-Orvanne";
constexpr std::int64_t kRegion = 3;

std::vector<PoiRow> sorted(std::vector<PoiRow> rows) {
    std::sort(rows.begin(), rows.end(), [](const PoiRow& a, const PoiRow& b) {
        return std::tie(a.id, a.isEvent, a.name, a.lat, a.lon) < std::tie(b.id, b.isEvent, b.name, b.lat, b.lon);
    });
    return rows;
}

std::vector<std::string> ids(const std::vector<PoiRow>& rows) {
    std::vector<std::string> out;
    for (const PoiRow& row : rows) out.push_back(row.id);
    return out;
}

class QueryIndexTest : public ContentTest, public ::testing::WithParamInterface<int> {
protected:
    int contentScale() const override { return GetParam(); }

    void buildIndexes() {
        for (const char* file : {"data.db", "events.db"}) {
            fs::path index = valdoria::contentIndex::indexPathFor(sys->folders().documents, file);
            fs::create_directories(index.parent_path());
            fs::remove(index);
            std::string error;
            ASSERT_TRUE(valdoria::contentIndex::build(doc(file), index, {}, &error)) << error;
        }
    }

    bool indexAttached(const std::string& file) {
        valdoria::ContentConnections connections(sys->folders().documents);
        return connections.open(doc(file)).indexed;
    }

    // Runs the search both ways and says where they part.
    template <class Run>
    void expectSame(const std::string& what, Run run) {
        query->useContentIndexes(false);
        auto plain = run();
        query->useContentIndexes(true);
        auto indexed = run();
        EXPECT_EQ(sorted(plain), sorted(indexed)) << what << ": " << plain.size() << " rows plain, " << indexed.size() << " indexed";
        ++compared;
        if (!plain.empty()) ++nonEmpty;
        expectListColumnsOfWholeRows(what, indexed);
    }

    // Each row (each one once in the test; at scale 20 the first rows of each result) is
    // the list's columns of the row that SELECT * reads, and the item page's lookup
    // gives that whole row.
    void expectListColumnsOfWholeRows(const std::string& what, const std::vector<PoiRow>& rows) {
        const size_t most = GetParam() > 1 ? 100 : rows.size();
        size_t looked = 0;
        for (const PoiRow& row : rows) {
            if (looked == most) break;
            if (!checked.insert({row.id, row.isEvent}).second) continue;
            ++looked;
            ASSERT_TRUE(row.listColumnsOnly) << what;
            const PoiRow whole = wholeRow(row);
            EXPECT_EQ(valdoria::contentFields::listColumnsOf(whole), row) << what << ": row " << row.id;
            EXPECT_EQ(query->itemDetails(row), std::optional<PoiRow>(whole)) << what << ": row " << row.id;
        }
    }

    PoiRow wholeRow(const PoiRow& row) {
        std::optional<platform::Database>& file = row.isEvent ? events : places;
        if (!file) file = platform::Database::openReadOnly(doc(row.isEvent ? "events.db" : "data.db"));
        platform::Database& db = *file;
        auto st = db.prepare(row.isEvent ? "SELECT * FROM events WHERE id = ?1" : "SELECT * FROM poi WHERE id = ?1");
        EXPECT_TRUE(st && st->bind(1, row.id) && st->step()) << row.id;
        if (!st || st->failed()) return {};
        PoiRow whole = valdoria::RowReader<PoiRow>(*st, valdoria::contentFields::poi()).read(*st);
        whole.isEvent = row.isEvent;
        return whole;
    }

    ThematicQuery area(const std::string& where, double km, const std::string& letter, nlohmann::json when = "today") {
        ThematicQuery q;
        q.eType = letter;
        q.queryWhere = where;
        q.latCenter = kCentreLat;
        q.lonCenter = kCentreLon;
        q.rayon = km;
        q.city = kCity;
        q.regId = kRegion;
        q.when = std::move(when);
        return q;
    }

    // Pieces of the content's own stripped names (short and long), and texts that
    // test the edges: under three characters, upper case, quotes, LIKE's own signs.
    // At scale 20 fewer of them: each plain search there scans 40 MB.
    std::vector<std::string> searchTexts(bool large) {
        std::vector<std::string> texts = {"", "a", "SAINT", "l'", "d'a", "%", "\"la\"", "é"};
        if (!large) texts.insert(texts.end(), {"de", "a_b", "100%", "zzzq"});
        auto db = platform::Database::openReadOnly(doc("data.db"));
        auto st = db->prepare(large ? "SELECT stripName FROM poi WHERE length(stripName) > 8 ORDER BY rowid LIMIT 2"
                                    : "SELECT stripName FROM poi WHERE length(stripName) > 8 ORDER BY rowid LIMIT 4");
        while (st && st->step()) {
            std::string name = st->text(0).value_or("");
            texts.push_back(name.substr(0, 3));
            texts.push_back(name.substr(2, 5));
            texts.push_back(name);
        }
        return texts;
    }

    int compared = 0, nonEmpty = 0;
    std::set<std::pair<std::string, bool>> checked;
    std::optional<platform::Database> places, events;
};

TEST_P(QueryIndexTest, EverySearchFindsTheSameRowsWithTheIndexAsWithout) {
    buildIndexes();
    ASSERT_TRUE(indexAttached("data.db"));
    ASSERT_TRUE(indexAttached("events.db"));
    // At scale 20 a sample of the themes: each plain search there reads 40 MB.
    const bool large = GetParam() > 1;
    const std::vector<std::string> letters =
        large ? std::vector<std::string>{"n", "r"} : std::vector<std::string>{"n", "v", "a", "r", "h", "m", "z", "s"};

    for (const std::string& letter : letters) {
        for (auto [where, km] : {std::pair{"aroundMe", 100.0}, {"aroundMe", 10.0}, {"aroundMe", 0.5}, {"city", 0.0}, {"region", 0.0}}) {
            ThematicQuery q = area(where, km, letter);
            expectSame("theme " + letter + " " + where + " " + std::to_string(km),
                       [&] { return query->queryThematic(q).rows; });
        }
    }
    for (const nlohmann::json& when : {nlohmann::json("today"), nlohmann::json("thisWeek"), nlohmann::json("thisMonth"),
                                       nlohmann::json(7), nlohmann::json("12")}) {
        for (double km : {100.0, 10.0}) {
            ThematicQuery q = area("aroundMe", km, "events", when);
            expectSame("events " + when.dump() + " " + std::to_string(km), [&] { return query->queryEvents(q).rows; });
        }
    }
    for (double km : {25.0, 100.0, 2.0}) {
        for (const char* when : {"today", "all"}) {
            auto run = [&] { return query->queryAllAroundMe(kCentreLat, kCentreLon, km, when); };
            expectSame("around me places " + std::to_string(km), [&] { return run().places; });
            expectSame("around me events " + std::to_string(km), [&] { return run().events; });
        }
    }
    const std::vector<std::string> texts = searchTexts(large);
    for (nlohmann::json scope : {nlohmann::json{{"queryWhere", "aroundMe"}}, nlohmann::json{{"queryWhere", "city"}, {"queryCityName", kCity}},
                                 nlohmann::json{{"queryWhere", "region"}, {"queryRegId", kRegion}}}) {
        setScope(scope);
        for (const auto& text : texts) {
            for (const char* mode : {"all", "restricted"}) {
                expectSame("name \"" + text + "\" " + mode + " " + scope.dump(), [&] { return query->querySearchPoi(text, mode); });
            }
        }
        for (const char* mode : {"all", "restricted"}) {
            expectSame(std::string("custom ") + mode, [&] { return query->querySearchCustom("a,b", "eAct", mode); });
        }
    }
    // The comparison means something only where the searches find rows.
    EXPECT_GT(nonEmpty, compared / 2);
}

TEST_P(QueryIndexTest, AnIndexOfAnotherVersionOfTheFileIsNotUsed) {
    buildIndexes();
    // The file changes after its index was built: rows go and a name changes.
    execOn("data.db", "DELETE FROM poi WHERE rowid % 3 = 0; UPDATE poi SET stripName = 'qqqzzz' WHERE rowid % 3 = 1");
    EXPECT_FALSE(indexAttached("data.db"));
    EXPECT_TRUE(indexAttached("events.db"));
    ThematicQuery q = area("aroundMe", 100, "n");
    expectSame("theme after the change", [&] { return query->queryThematic(q).rows; });
    expectSame("name after the change", [&] { return query->querySearchPoi("qqqzzz", "all"); });
    EXPECT_FALSE(query->querySearchPoi("qqqzzz", "all").empty());
    // Nor is an index laid out by another version of the guide.
    {
        auto index = platform::Database::openReadWrite(valdoria::contentIndex::indexPathFor(sys->folders().documents, "events.db"), false);
        ASSERT_TRUE(index && index->exec("UPDATE meta SET value = 'older' WHERE key = 'layout'"));
    }
    EXPECT_FALSE(indexAttached("events.db"));
}

// The first page of an around-me list, read before the rest by a box growing from the
// point, is the head of the whole list sorted nearest first (ties by the order the
// content gives), with the index and without, near the territory's centre and at its
// edge, for lists that fill many pages, a few and none; every place for an empty code.
TEST_P(QueryIndexTest, AnAroundMeFirstPageIsTheHeadOfTheWholeSortedList) {
    buildIndexes();
    const size_t page = valdoria::ItemListView::kPageSize;
    int longer = 0, shorter = 0;
    // At scale 20 with the index alone, around the centre and a page at a time: each plain
    // read there scans 40 MB.
    const bool large = GetParam() > 1;
    for (bool indexed : {true, false}) {
        if (large && !indexed) continue;
        query->useContentIndexes(indexed);
        for (auto [lat, lon] : {std::pair{kCentreLat, kCentreLon}, {45.589399, -73.2249365}}) {
            if (large && lat != kCentreLat) continue;
            for (double km : {225.0, 25.0, 2.0, 0.5}) {
                for (const char* when : {"today", "all"}) {
                    valdoria::AroundMeResult all = query->queryAllAroundMe(lat, lon, km, when);
                    valdoria::sortNearestFirst(all.places, *gps, lat, lon);
                    valdoria::sortNearestFirst(all.events, *gps, lat, lon);
                    for (const char* code : {"", "n", "v", "h", "q10", "none"}) {
                        for (bool events : {false, true}) {
                            if (events && *code) continue;
                            std::vector<PoiRow> expected;
                            for (const PoiRow& row : events ? all.events : all.places) {
                                if (events || !*code || valdoria::RenderLists::codeListContains(row.eCat, code))
                                    expected.push_back(row);
                            }
                            const std::string what = std::string(events ? "events " : "places ") + code + " " +
                                                     std::to_string(km) + " km " + when + (indexed ? " indexed" : "");
                            for (size_t count : {page, size_t{1}}) {
                                if (large && count != page) continue;
                                const valdoria::AroundMePage first =
                                    query->queryAroundMeFirstPage(lat, lon, km, when, events, code, count);
                                const std::vector<PoiRow> head(expected.begin(),
                                                               expected.begin() + static_cast<std::ptrdiff_t>(std::min(count, expected.size())));
                                EXPECT_EQ(ids(first.rows), ids(head)) << what << ", " << count << " rows of " << expected.size();
                                EXPECT_TRUE(first.rows == head) << what;
                                // Whole only when nothing was left out; a page may not know that it was.
                                EXPECT_TRUE(!first.whole || expected.size() <= count) << what;
                                (expected.size() > page ? longer : shorter) += count == page;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(longer, 10);
    EXPECT_GT(shorter, 10);
}

// The index's copy of the list's columns holds each value as the content does (texts in
// number columns, pictures as bytes, empty values) and, as the box index, leaves out the
// rows without a position: a first page read from it is the head of the whole list read
// from the content file alone.
// A name search's first page, its rows ranked by the index's positions before any is
// read, is the head of the whole search sorted nearest the user first, in every scope
// and mode, for texts that find many pages, a few and none; without the index (or for
// a text too short for it) there is no page, and the caller reads the whole search.
TEST_P(QueryIndexTest, ANameSearchFirstPageIsTheHeadOfTheWholeSortedSearch) {
    buildIndexes();
    const size_t page = valdoria::ItemListView::kPageSize;
    const bool large = GetParam() > 1;
    int longer = 0, shorter = 0;
    for (auto [lat, lon] : {std::pair{kCentreLat, kCentreLon}, {45.589399, -73.2249365}}) {
        if (large && lat != kCentreLat) continue;
        gps->curLat = lat;
        gps->curLon = lon;
        for (nlohmann::json scope : {nlohmann::json{{"queryWhere", "aroundMe"}}, nlohmann::json{{"queryWhere", "city"}, {"queryCityName", kCity}}}) {
            setScope(scope);
            for (const std::string& text : searchTexts(large)) {
                for (const char* mode : {"all", "restricted"}) {
                    const std::string what = "\"" + text + "\" " + mode + " " + scope.dump();
                    if (!valdoria::contentIndex::namePhrase(text)) {
                        EXPECT_FALSE(query->querySearchPoiFirstPage(text, mode, page)) << what;
                        continue;
                    }
                    std::vector<PoiRow> whole = query->querySearchPoi(text, mode);
                    valdoria::sortNearestFirst(whole, *gps, lat, lon);
                    for (size_t count : {page, size_t{1}}) {
                        if (large && count != page) continue;
                        const auto first = query->querySearchPoiFirstPage(text, mode, count);
                        ASSERT_TRUE(first) << what;
                        const std::vector<PoiRow> head(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(count, whole.size())));
                        EXPECT_EQ(ids(first->rows), ids(head)) << what << ", " << count << " rows of " << whole.size();
                        EXPECT_TRUE(first->rows == head) << what;
                        // Whole only when nothing was left out; a page may not know that it was.
                        EXPECT_TRUE(!first->whole || whole.size() <= count) << what;
                        (whole.size() > page ? longer : shorter) += count == page;
                    }
                }
            }
        }
    }
    EXPECT_GT(longer, 0);
    EXPECT_GT(shorter, 0);
    query->useContentIndexes(false);
    EXPECT_FALSE(query->querySearchPoiFirstPage("saint", "all", page));
}

// The damage is the same at every scale: at the smallest alone.
class QueryIndexDamageTest : public QueryIndexTest {};

TEST_P(QueryIndexDamageTest, AnAroundMeFirstPageFromTheIndexHoldsTheContentsOwnValues) {
    execOn("data.db",
           "UPDATE poi SET lat = NULL WHERE rowid % 7 = 0; UPDATE poi SET lon = 'west' WHERE rowid % 7 = 1; "
           "UPDATE poi SET hStars = 'quatre', city = NULL WHERE rowid % 7 = 3; UPDATE poi SET img = x'00ff' WHERE rowid % 7 = 4; "
           "UPDATE poi SET lat = '45.99' WHERE rowid % 7 = 5");
    buildIndexes();
    for (double km : {225.0, 25.0, 2.0}) {
        query->useContentIndexes(false);
        valdoria::AroundMeResult all = query->queryAllAroundMe(kCentreLat, kCentreLon, km, "all");
        valdoria::sortNearestFirst(all.places, *gps, kCentreLat, kCentreLon);
        query->useContentIndexes(true);
        for (const char* code : {"", "n"}) {
            std::vector<PoiRow> expected;
            for (const PoiRow& row : all.places) {
                if (!*code || valdoria::RenderLists::codeListContains(row.eCat, code)) expected.push_back(row);
            }
            const size_t count = valdoria::ItemListView::kPageSize;
            expected.resize(std::min(count, expected.size()));
            const auto page = query->queryAroundMeFirstPage(kCentreLat, kCentreLon, km, "all", false, code, count);
            EXPECT_TRUE(page.rows == expected) << km << " km, code \"" << code << "\": " << page.rows.size() << " rows";
        }
    }
}

// The theme browser reads its tiles' enabled set by one look-up per code and a category's
// rows only when its list opens, with its first page first around me. Each equals what
// the whole theme result gives: its categories among the tiles' codes (and "wtd.all" when
// it has any), its rows that a list of the code shows, in the same order, and the head of
// those sorted nearest first. With the index and, at scale 1, without it.
TEST_P(QueryIndexTest, ATilesCategoriesAndListsEqualThoseOfTheWholeThemeResult) {
    buildIndexes();
    const bool large = GetParam() > 1;
    const size_t page = valdoria::ItemListView::kPageSize;
    struct Theme {
        std::string letter;
        std::vector<std::string> codes;
    };
    // A theme's tile codes, and one no row holds.
    const auto theme = [](const std::string& letter, const char* first, int from, int to) {
        Theme t{letter, {}};
        for (int n = from; n <= to; ++n) t.codes.push_back(first + std::to_string(n));
        t.codes.push_back(std::string(first) + "77");
        return t;
    };
    std::vector<Theme> themes = {theme("v", "v", 10, 20), theme("r", "q", 10, 26), theme("events", "k", 10, 24)};
    if (!large) themes.insert(themes.end(), {theme("n", "n", 10, 28), theme("h", "h", 10, 18), theme("s", "s", 10, 14)});
    int lists = 0, paged = 0;
    for (bool indexed : {true, false}) {
        if (large && !indexed) continue;
        query->useContentIndexes(indexed);
        for (const Theme& t : themes) {
            const bool events = t.letter == "events";
            const std::vector<nlohmann::json> windows =
                events ? std::vector<nlohmann::json>{"today", "thisWeek", "thisMonth", 7, "12"} : std::vector<nlohmann::json>{"today"};
            for (const auto& when : windows) {
                if (large && events && when != "today" && when != 7) continue;
                for (auto [where, km] : {std::pair{"aroundMe", 100.0}, {"aroundMe", 10.0}, {"aroundMe", 0.5}, {"city", 0.0}, {"region", 0.0}}) {
                    ThematicQuery q = area(where, km, t.letter, when);
                    const std::string what = t.letter + " " + where + " " + std::to_string(km) + " " + when.dump() +
                                             (indexed ? " indexed" : "");
                    valdoria::ThematicResult whole = events ? query->queryEvents(q) : query->queryThematic(q);
                    valdoria::CategorySet expected;
                    for (const auto& code : t.codes)
                        if (whole.categories.count(code)) expected.insert(code);
                    if (!whole.categories.empty()) expected.insert(valdoria::kAllCategories);
                    EXPECT_EQ(query->queryThematicCategories(q, t.codes), expected) << what;

                    const bool aroundMe = std::string(where) == "aroundMe";
                    if (aroundMe) valdoria::sortNearestFirst(whole.rows, *gps, kCentreLat, kCentreLon);
                    // Every enabled code (at scale 20 a few), an absent one and the list of all.
                    std::vector<std::string> keys = {valdoria::kAllCategories, t.codes.back()};
                    for (const auto& code : expected) {
                        if (code != valdoria::kAllCategories && (!large || keys.size() < 5)) keys.push_back(code);
                    }
                    for (const auto& key : keys) {
                        valdoria::ItemListParams filter;
                        if (events || key != valdoria::kAllCategories) filter.catKey = key;
                        filter.eType = t.letter;
                        const auto kind = events ? valdoria::ItemListView::Kind::Events : valdoria::ItemListView::Kind::Places;
                        std::vector<PoiRow> shown;
                        for (const PoiRow& row : whole.rows)
                            if (valdoria::RenderLists::passesFilter(kind, filter, row)) shown.push_back(row);
                        ThematicQuery one = q;
                        one.category = key;
                        std::vector<PoiRow> read = (events ? query->queryEvents(one) : query->queryThematic(one)).rows;
                        if (aroundMe) valdoria::sortNearestFirst(read, *gps, kCentreLat, kCentreLon);
                        EXPECT_EQ(ids(read), ids(shown)) << what << " " << key;
                        EXPECT_TRUE(read == shown) << what << " " << key;
                        ++lists;
                        if (!aroundMe) continue;
                        const valdoria::AroundMePage first = query->queryThematicFirstPage(one, page);
                        const std::vector<PoiRow> head(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(std::min(page, shown.size())));
                        EXPECT_EQ(ids(first.rows), ids(head)) << what << " " << key << ", first page of " << shown.size();
                        EXPECT_TRUE(!first.whole || shown.size() <= page) << what << " " << key;
                        paged += shown.size() > page;
                    }
                }
            }
        }
    }
    EXPECT_GT(lists, 50);
    EXPECT_GT(paged, 5);
}

INSTANTIATE_TEST_SUITE_P(Scales, QueryIndexTest, ::testing::Values(1, 20),
                         [](const auto& info) { return "scale" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Scales, QueryIndexDamageTest, ::testing::Values(1),
                         [](const auto& info) { return "scale" + std::to_string(info.param); });

}  // namespace
}  // namespace contentfixture

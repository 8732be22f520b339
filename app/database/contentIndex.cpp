/*
 * Builds a separate database of search tables from a content file and provides the names, bands
 * and phrases that queries need to use it. The build attaches the content file under the name
 * content, records its identity and the layout in a meta table, then fills the box, name,
 * position, code and near tables of each indexed table, all in one transaction. The rows lead back
 * to the content by its rowid. Table names, bandOf and namePhrase must agree with what the build
 * stores, so both sides of a change belong together.
 */
#include "app/database/contentIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "app/database/contentFields.h"
#include "app/database/queryAccess.h"
#include "platform/storage/Sqlite.h"

namespace valdoria::contentIndex {

namespace fs = std::filesystem;

namespace {

// Returns false whatever it is given, so that a caller can record the reason and leave in one
// statement. A null error just drops the text.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// An empty value stands for a statement without a parameter, where SQLite would refuse to bind
// index 1. An empty text therefore cannot be stored this way: its ?1 would stay NULL.
bool runBound(platform::Database& db, const std::string& sql, const std::string& value, std::string* error) {
    std::string why;
    auto st = db.prepare(sql, &why);
    if (!st) return fail(error, why);
    if (!value.empty() && !st->bind(1, value)) return fail(error, st->error());
    if (!st->run()) return fail(error, st->error());
    return true;
}

// Asks the attached file's own schema, so a table of the same name in the index does not count. A
// statement that cannot be prepared counts as a missing table.
bool attachedHasTable(platform::Database& db, const std::string& table) {
    auto st = db.prepare("SELECT 1 FROM content.sqlite_master WHERE type = 'table' AND name = ?1");
    return st && st->bind(1, table) && st->step();
}

// Table names come only from the fixed list above; quoted all the same.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The bands a degree of latitude holds: a band is about two kilometres high, so a box
// reads few rows beyond its own.
constexpr double kBandsPerDegree = 50;

// The list's columns that the content table has, quoted and comma-separated.
std::string listColumnsOf(platform::Database& db, const std::string& table) {
    // Each name is preceded by a comma, so the list can follow the band and rowid columns
    // directly. A table with id, phone and lat gives the quoted names id and lat, each after its
    // comma, since phone is not in poiList.
    std::string list;
    auto st = db.prepare("SELECT name FROM pragma_table_info(?1, 'content') ORDER BY cid");
    if (!st || !st->bind(1, table)) return list;
    const auto& fields = contentFields::poiList();
    while (st->step()) {
        const std::string column = st->text(0).value_or("");
        // Starting from the columns the content really has lets a file that lacks some of the
        // list's columns still be indexed.
        if (std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.column == column; }))
            list += ", " + quoted(column);
    }
    return list;
}

// The near table of a content table that has lat and lon: the columns have no type, so
// every value is kept as the content holds it.
bool buildNearTable(platform::Database& db, const std::string& table, const std::string& src, std::string* error) {
    // The same column string serves the CREATE and the SELECT, which keeps the values lined up
    // with their columns.
    const std::string columns = listColumnsOf(db, table), near = quoted(nearTable(table));
    const std::string band = quoted(kNearBand), rowid = quoted(kNearRowid);
    char bandSql[64];
    // The factor is printed as 50.0, so an integer latitude is multiplied as a real too. One
    // decimal is all that is written: a factor with more digits would differ from the one bandOf
    // uses, and queries would look in the wrong bands.
    std::snprintf(bandSql, sizeof bandSql, "CAST(lat * %.1f AS INTEGER)", kBandsPerDegree);
    // WITHOUT ROWID stores the rows in key order, by band and then longitude. The content rowid
    // ends the key so that two rows at the same spot both fit. Key columns cannot be NULL in such
    // a table, which the test for numeric lat and lon ensures.
    return runBound(db,
                    "CREATE TABLE " + near + " (" + band + " INTEGER NOT NULL, " + rowid + " INTEGER NOT NULL" + columns +
                        ", PRIMARY KEY (" + band + ", lon, " + rowid + ")) WITHOUT ROWID",
                    "", error) &&
           runBound(db,
                    "INSERT INTO " + near + " SELECT " + bandSql + ", rowid" + columns + " FROM " + src +
                        " WHERE typeof(lat) IN ('integer', 'real') AND typeof(lon) IN ('integer', 'real')",
                    "", error);
}

// Lists every code of the table's category lists with its row.
bool buildCodes(platform::Database& db, const std::string& table, std::string* error) {
    const auto& lists = categoryLists(table);
    // A table without category lists is a success, and no code tables are created for it.
    if (lists.empty()) return true;
    const std::string codes = quoted(codeTable(table)), names = quoted(codeNamesTable(table));
    if (!runBound(db, "CREATE TABLE " + codes + " (catList TEXT, catCode TEXT, catRow INTEGER, PRIMARY KEY (catList, catCode, catRow)) WITHOUT ROWID", "", error))
        return false;
    std::string why, columns;
    for (const auto& list : lists) columns += ", " + quoted(list);
    auto rows = db.prepare("SELECT rowid" + columns + " FROM content." + quoted(table), &why);
    // A code repeated within one list would break the primary key; OR IGNORE keeps a single entry
    // for it.
    auto insert = db.prepare("INSERT OR IGNORE INTO " + codes + " VALUES (?1, ?2, ?3)", &why);
    if (!rows || !insert) return fail(error, why);
    while (rows->step()) {
        const std::int64_t rowid = rows->int64(0).value_or(0);
        for (size_t i = 0; i < lists.size(); ++i) {
            // Column 0 is the rowid, so list i is found in column i + 1. A row with two codes in
            // eCat and one in eFood yields three entries.
            const auto text = rows->text(static_cast<int>(i) + 1);
            if (!text) continue;
            for (const auto& code : queryAccess::splitList(*text)) {
                // SQLite does not accept new bindings on a statement that has run until it is
                // reset.
                insert->reset();
                if (!insert->bind(1, lists[i]) || !insert->bind(2, code) || !insert->bind(3, rowid) || !insert->run())
                    return fail(error, insert->error());
            }
        }
    }
    // The loop ends in the same way after the last row and after a read error; without this test a
    // partly read table would pass as a complete index.
    if (rows->failed()) return fail(error, rows->error());
    // Filled from the finished code table, so it must come after the loop.
    return runBound(db, "CREATE TABLE " + names + " (catList TEXT, catCode TEXT, PRIMARY KEY (catList, catCode)) WITHOUT ROWID", "", error) &&
           runBound(db, "INSERT INTO " + names + " SELECT DISTINCT catList, catCode FROM " + codes, "", error);
}

}  // namespace

fs::path indexPathFor(const fs::path& documents, const std::string& contentFile) {
    return documents / kFolder / contentFile;
}

// Chosen by the exact file name. For another name the list is empty, and build then writes an
// index that holds just the meta table.
const std::vector<std::string>& indexedTables(const std::string& contentFile) {
    static const std::vector<std::string> kPlaces{"poi"}, kEvents{"events"}, kNone;
    if (contentFile == "data.db") return kPlaces;
    if (contentFile == "events.db") return kEvents;
    return kNone;
}

bool hasNameIndex(const std::string& table) { return table == "poi"; }
bool hasCategoryColumn(const std::string& table) { return table == "poi"; }

const std::vector<std::string>& categoryLists(const std::string& table) {
    static const std::vector<std::string> kPlaces{"eCat", "eFood"}, kEvents{"eCat"}, kNone;
    if (table == "poi") return kPlaces;
    if (table == "events") return kEvents;
    return kNone;
}

// The build and the queries both take their names from these functions, so a changed prefix needs
// a new kLayout to set existing indexes aside.
std::string boxTable(const std::string& table) { return "box_" + table; }
std::string nameTable(const std::string& table) { return "name_" + table; }
std::string nearTable(const std::string& table) { return "near_" + table; }
std::string positionTable(const std::string& table) { return "position_" + table; }

// Must give the same band as the SQL in buildNearTable. A box from 48.85 to 48.87 spans 2442.5 to
// 2443.5, so bands 2442 to 2443. Rounding towards zero makes band 0 cover both sides of the
// equator. The clamp keeps the conversion to an integer defined for huge values.
std::int64_t bandOf(double lat) {
    // As SQLite's CAST: towards zero, and the same product; no latitude is near the bounds.
    return static_cast<std::int64_t>(std::clamp(lat * kBandsPerDegree, -1e15, 1e15));
}
std::string codeTable(const std::string& table) { return "codes_" + table; }
std::string codeNamesTable(const std::string& table) { return "codeNames_" + table; }

std::optional<std::string> identityOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Inode 812, size 4096 and a time of 100 s and 5 ns give 812:4096:100.5. The nanoseconds are
    // not padded, so the text serves to compare for equality, not to order versions.
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

std::optional<std::string> namePhrase(const std::string& text) {
    size_t characters = 0;
    for (unsigned char c : text) {
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes: hé has three bytes
        // but two characters and is refused, thé has three characters and passes.
        if ((c & 0xC0) != 0x80) ++characters;
    }
    if (characters < 3) return std::nullopt;
    std::string phrase = "\"";
    for (char c : text) {
        phrase += c;
        // Within a phrase a quote is written twice, so a"bc becomes "a""bc". The enclosing quotes
        // also make FTS5 take words such as AND or a star as plain text.
        if (c == '"') phrase += '"';
    }
    return phrase + "\"";
}

bool build(const fs::path& contentFile, const fs::path& index, const std::function<void(double)>& progress,
           std::string* error) {
    const std::string name = contentFile.filename().string();
    const auto& tables = indexedTables(name);
    // Taken before the file is read: if another file replaces it during the build, the index
    // carries the old identity and does not match the new file.
    auto identity = identityOf(contentFile);
    if (!identity) return fail(error, "cannot read " + contentFile.string());
    std::string why;
    auto db = platform::Database::openReadWrite(index, true, &why);
    if (!db) return fail(error, "cannot create the index " + index.string() + ": " + why);
    // The index can be rebuilt from the content, so it gives up the journal and the syncs for
    // speed. The price is that a failed or interrupted build may leave an unusable file at index,
    // which the caller must discard. Both settings have to precede the transaction.
    if (!db->exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", &why)) return fail(error, why);
    if (!runBound(*db, "ATTACH DATABASE ?1 AS content", contentFile.string(), error)) return false;
    {
        platform::Transaction transaction(*db);
        if (!db->exec("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)", &why)) return fail(error, why);
        if (!runBound(*db, "INSERT INTO meta VALUES ('source', ?1)", *identity, error) ||
            !runBound(*db, "INSERT INTO meta VALUES ('layout', ?1)", kLayout, error)) {
            return false;
        }
        size_t step = 0;
        // Three steps per table: the box index, the names with the codes, and the near table. With
        // one table, progress is told 1/3, 2/3 and 1.
        const size_t steps = tables.size() * 3;
        for (const auto& table : tables) {
            if (!attachedHasTable(*db, table)) {
                // A missing table is no error; its steps count as done so that the shares of later
                // tables stay right.
                step += 3;
                continue;
            }
            const std::string box = quoted(boxTable(table)), src = "content." + quoted(table);
            const bool categories = hasCategoryColumn(table);
            // Each row is a point, so its minimum and maximum are the same. The plus sign makes
            // eCat an auxiliary column, stored with the box but not searched by it. Rows whose
            // position is not numeric are left out, since the R*Tree would turn a NULL or a word
            // into 0 and place them there.
            if (!runBound(*db,
                          "CREATE VIRTUAL TABLE " + box + " USING rtree(id, latMin, latMax, lonMin, lonMax" +
                              (categories ? ", +eCat)" : ")"),
                          "", error) ||
                !runBound(*db,
                          "INSERT INTO " + box + " SELECT rowid, lat, lat, lon, lon" + (categories ? ", eCat" : "") +
                              " FROM " + src + " WHERE typeof(lat) IN ('integer', 'real') AND typeof(lon) IN ('integer', 'real')",
                          "", error)) {
                return false;
            }
            if (progress) progress(static_cast<double>(++step) / static_cast<double>(steps));
            if (hasNameIndex(table)) {
                const std::string names = quoted(nameTable(table));
                // With empty content the FTS5 table keeps the trigrams but not the names, so a
                // match yields a rowid and the text itself is read elsewhere.
                if (!runBound(*db, "CREATE VIRTUAL TABLE " + names + " USING fts5(stripName, content='', tokenize='trigram')", "", error) ||
                    !runBound(*db,
                              "INSERT INTO " + names + " (rowid, stripName) SELECT rowid, CAST(stripName AS TEXT) FROM " +
                                  src + " WHERE stripName IS NOT NULL",
                              "", error)) {
                    return false;
                }
                // Untyped columns: the values stay as the content holds them.
                const std::string positions = quoted(positionTable(table));
                // Uses the same condition as the name index, so each row found by name has an
                // entry here, even when its lat or lon is NULL.
                if (!runBound(*db, "CREATE TABLE " + positions + " (lat, lon)", "", error) ||
                    !runBound(*db,
                              "INSERT INTO " + positions + " (rowid, lat, lon) SELECT rowid, lat, lon FROM " + src +
                                  " WHERE stripName IS NOT NULL",
                              "", error)) {
                    return false;
                }
            }
            if (!buildCodes(*db, table, error)) return false;
            if (progress) progress(static_cast<double>(++step) / static_cast<double>(steps));
            if (!buildNearTable(*db, table, src, error)) return false;
            if (progress) progress(static_cast<double>(++step) / static_cast<double>(steps));
        }
        // Until this succeeds the index is incomplete, and the early returns above leave without
        // it.
        if (!transaction.commit(&why)) return fail(error, "cannot write the index: " + why);
    }
    return true;
}

}  // namespace valdoria::contentIndex

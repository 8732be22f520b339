/*
 * Turns a query's condition into one that starts with a lookup in the attached content index. A
 * name phrase is tried first, then a text in a category list, then a box, and at most one of these
 * is used. Before the box is used, a bounded count checks how much of the table lies in it. A
 * lookup may let through rows that do not match but must not lose one that does, because the
 * query's own condition can remove rows and never bring them back.
 */
#include "app/database/queryNarrowing.h"

#include <algorithm>

#include "app/database/contentIndex.h"

namespace valdoria::queryAccess {

namespace {

constexpr const char* kInBox =
    " WHERE latMax >= :ixLatMin AND latMin <= :ixLatMax AND lonMax >= :ixLonMin AND lonMin <= :ixLonMax";

std::string boxIndex(const std::string& table) {
    return std::string(contentIndex::kSchema) + ".\"" + contentIndex::boxTable(table) + "\"";
}

// The values of kInBox: the box with the margin of the index's 32-bit floats.
Condition boxValues(const BoundingBox& b) {
    // Stored coordinates are rounded, so an exact box could miss a row on its edge. The extra rows
    // the margin lets in fall to the query's own condition.
    const double m = contentIndex::kBoxMargin;
    Condition c;
    c.bind("ixLatMin", b.latMin - m).bind("ixLatMax", b.latMax + m).bind("ixLonMin", b.lonMin - m).bind("ixLonMax", b.lonMax + m);
    return c;
}

// Whether the box holds a quarter of the table's rows or more; the count stops there.
bool holdsMuchOf(platform::Database& db, const std::string& table, const BoundingBox& box) {
    auto last = db.prepare("SELECT max(rowid) FROM \"" + table + "\"");
    if (!last || !last->step()) return false;
    const std::int64_t share = last->int64(0).value_or(0) / 4;
    // The highest rowid stands in for the row count: 1000 gives a share of 250. Below 4 the share
    // is 0, which any count reaches, so without this test such a small table would count as mostly
    // inside the box.
    if (share < 1) return false;
    auto count = db.prepare("SELECT count(*) FROM (SELECT 1 FROM " + boxIndex(table) + kInBox + " LIMIT :share)");
    if (!count || !boxValues(box).bindTo(*count) || !count->bind("share", share) || !count->step()) return false;
    return count->int64(0).value_or(0) >= share;
}

// The rows whose list holds the code, through the index's codes: a code holding the text
// is a piece of the list holding it, since no piece holds a comma.
bool narrowToCodes(Condition& out, const std::string& table, const CodeInList& inList) {
    const auto& lists = contentIndex::categoryLists(table);
    // A text with a comma can span two codes: the list A,B,C holds A,B, yet no single code does,
    // so the lookup would lose that row.
    if (inList.code.empty() || inList.code.find(',') != std::string::npos ||
        std::find(lists.begin(), lists.end(), inList.list) == lists.end())
        return false;
    const std::string schema = std::string(contentIndex::kSchema) + ".\"";
    out.where("rowid IN (SELECT catRow FROM " + schema + contentIndex::codeTable(table) +
              "\" WHERE catList = :ixList AND catCode IN (SELECT catCode FROM " + schema +
              contentIndex::codeNamesTable(table) + "\" WHERE catList = :ixList AND instr(catCode, :ixListCode) > 0))")
        .bind("ixList", inList.list)
        .bind("ixListCode", inList.code);
    return true;
}

}  // namespace

Narrowed narrowed(platform::Database& db, const Condition& condition, std::string_view table, const Narrowing& narrowing) {
    Narrowed out;
    const std::string name(table);
    std::optional<std::string> phrase;
    if (narrowing.name && contentIndex::hasNameIndex(name)) phrase = contentIndex::namePhrase(*narrowing.name);
    const bool byList = !phrase && narrowing.inList && narrowToCodes(out.condition, name, *narrowing.inList);
    if (narrowing.box && !phrase && !byList) {
        if (holdsMuchOf(db, name, *narrowing.box)) {
            out.wholeTable = true;
        } else {
            // The code narrows only together with the box; when the table is read through, it is
            // left to the condition.
            const bool byCode = narrowing.code && contentIndex::hasCategoryColumn(name);
            out.condition.where("rowid IN (SELECT id FROM " + boxIndex(name) + kInBox +
                                (byCode ? " AND instr(eCat, :ixCode) > 0)" : ")"));
            out.condition.andAlso(boxValues(*narrowing.box));
            if (byCode) out.condition.bind("ixCode", *narrowing.code);
        }
    }
    if (phrase) {
        const std::string names = contentIndex::nameTable(name);
        out.condition
            .where("rowid IN (SELECT rowid FROM " + std::string(contentIndex::kSchema) + ".\"" + names + "\" WHERE \"" +
                   names + "\" MATCH :ixName)")
            .bind("ixName", *phrase);
    }
    out.condition.andAlso(condition);
    return out;
}

}  // namespace valdoria::queryAccess

#pragma once
// How the guide's content index narrows a query. The query's own condition stays
// whole, so the index only spares the rows that could not match, and the result is
// the one the condition alone gives.
#include <optional>
#include <string>
#include <string_view>

#include "app/database/queryCondition.h"
#include "app/libs/gpsLib.h"
#include "platform/storage/Sqlite.h"

namespace valdoria::queryAccess {

// A text that a row's category list holds: the column of the list and the text.
struct CodeInList {
    std::string list;
    std::string code;
};

// What the index may narrow a query to: rows in a box, rows whose stripped name holds a text,
// with a box, rows whose category list holds a code, and rows whose list (one whose codes the
// index lists) holds a text.
struct Narrowing {
    std::optional<BoundingBox> box;
    std::optional<std::string> name;
    std::optional<std::string> code;
    std::optional<CodeInList> inList = std::nullopt;
};

struct Narrowed {
    Condition condition;     // the index clauses, then the query's own condition
    bool wholeTable = false;  // the table is read through: the box holds much of it
};

// The narrowed form of the condition for one table of db, which has the index attached.
// A name or a list's code narrows far more than a box, so with one the box is left to the condition;
// a box that holds a quarter of the table's rows or more is not looked up row by row
// (reading the table through is faster then).
Narrowed narrowed(platform::Database& db, const Condition& condition, std::string_view table, const Narrowing& narrowing);

}  // namespace valdoria::queryAccess

/*
 * Stores the user's marks, preferences and trips in SQLite files, each operation opening its file
 * afresh, so no connection is shared between calls. Reads go straight to openUserFile, while
 * writes go through openToWrite, which first finishes a pending init, and then through a
 * Transaction that counts only once committed. The slot table returned by tripSlots ties the
 * columns of a day row to the fields of TripDayRow, and the reading, writing and searching of days
 * all loop over it. The free slot functions edit the comma lists in memory; updateTripDays is what
 * brings them to disk.
 */
#include "app/database/userDB.h"

#include <algorithm>
#include <charconv>

#include "app/database/query.h"
#include "platform/core/Console.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Sqlite.h"

namespace valdoria {

namespace {

using platform::Database;
using platform::Statement;
using platform::Transaction;

// These are table names as well as list names, and getUserChoiceState pairs them by position with
// its flags, so the order here counts.
const std::vector<std::string> kChoiceLists = {"favorite", "toSee", "visited"};

// Guards the one query whose list name comes from a caller: a table name cannot be bound as a
// value, so it has to be matched against the fixed names before it joins the SQL text.
bool isChoiceList(const std::string& list) {
    return std::find(kChoiceLists.begin(), kChoiceLists.end(), list) != kChoiceLists.end();
}

// The user's lists and trips are theirs alone, like the settings store: owner only. New
// files are made so (their journals take the file's rights), and a file an earlier
// version made readable by all is brought to them.
void makeOwnerOnly(const std::filesystem::path& file) {
    // The error_code form does not throw, so a file system that refuses the change does not stop
    // the file from being opened.
    std::error_code ec;
    // With replace, the rights become exactly the owner's; any bits the file had for its group or
    // for others are dropped.
    std::filesystem::permissions(file, platform::kOwnerOnlyPerms, std::filesystem::perm_options::replace, ec);
}

// Opens a user database; only init creates one.
std::optional<Database> openUserFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file, a folder of that name and a failed look-up all end here quietly; only a file
    // that exists but will not open is logged.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::string why;
    auto db = Database::openReadWrite(file, false, &why);
    if (!db) platform::consoleLog("cannot open " + file.filename().string() + ": " + why);
    return db;
}

// SQLite keeps the error of the latest call on the connection, so this has to run before another
// statement is tried on db.
void printFailure(const char* what, const Database& db) {
    platform::consoleLog(std::string(what) + " failed: " + std::to_string(sqlite3_errcode(db.raw())) + " " + db.lastError());
}

// Runs a prepared write; false (and a console line) when it fails.
bool run(Database& db, std::optional<Statement>& st, const char* what) {
    // Taking the optional lets callers pass on the result of prepare unchecked: SQL that failed to
    // prepare is reported the same way as a write that failed.
    if (!st || !st->run()) {
        printFailure(what, db);
        return false;
    }
    return true;
}

// Leaves the transaction to the caller, so that addTrip can store a trip and its first day
// together. The twelve slot texts start as empty strings rather than NULL, the form of an empty
// slot.
bool insertDay(Database& db, std::int64_t tripId, std::int64_t dayNum) {
    auto st = db.prepare(
        "INSERT INTO day (tripID, dayNum, morningId, morningType, noonId, noonType, afternoonId, afternoonType, "
        "supperId, supperType, nightId, nightType, sleepId, sleepType) "
        "VALUES (:trip, :day, '', '', '', '', '', '', '', '', '', '', '', '')");
    if (st) {
        st->bind("trip", tripId);
        st->bind("day", dayNum);
    }
    return run(db, st, "adding a day");
}

// Expects a statement that stands on a row and selects kDayColumns; the fields are taken by column
// number, not by name. A NULL becomes 0 or an empty text.
TripDayRow readDay(const Statement& st) {
    TripDayRow d;
    d.id = st.int64(0).value_or(0);
    d.tripID = st.int64(1).value_or(0);
    d.dayNum = st.int64(2).value_or(0);
    // Columns 0 to 2 are the three numbers; the slots follow in pairs, so morning takes 3 and 4,
    // noon 5 and 6, and sleep ends at 13 and 14.
    int column = 3;
    for (const auto& slot : tripSlots()) {
        d.*slot.ids = st.text(column++).value_or("");
        d.*slot.types = st.text(column++).value_or("");
    }
    return d;
}

// The order is bound to readDay and tripSlots: a column moved or added here without the same
// change there would put texts into the wrong slot.
constexpr const char* kDayColumns =
    "id, tripID, dayNum, morningId, morningType, noonId, noonType, afternoonId, afternoonType, supperId, "
    "supperType, nightId, nightType, sleepId, sleepType";

}  // namespace

// The single table behind all slot loops. Its column names go into SQL text and serve as parameter
// names too, so they must match the columns of the day table, and its order must match
// kDayColumns.
const std::array<TripSlot, 6>& tripSlots() {
    static const std::array<TripSlot, 6> slots = {{
        {"trip.morning", "morningId", "morningType", &TripDayRow::morningId, &TripDayRow::morningType},
        {"trip.noon", "noonId", "noonType", &TripDayRow::noonId, &TripDayRow::noonType},
        {"trip.afternoon", "afternoonId", "afternoonType", &TripDayRow::afternoonId, &TripDayRow::afternoonType},
        {"trip.supper", "supperId", "supperType", &TripDayRow::supperId, &TripDayRow::supperType},
        {"trip.night", "nightId", "nightType", &TripDayRow::nightId, &TripDayRow::nightType},
        {"trip.sleep", "sleepId", "sleepType", &TripDayRow::sleepId, &TripDayRow::sleepType},
    }};
    return slots;
}

// The pointer leads into the static array of tripSlots, so it stays valid and callers need not
// free it.
const TripSlot* tripSlot(std::string_view key) {
    for (const auto& slot : tripSlots()) {
        if (slot.key == key) return &slot;
    }
    return nullptr;
}

namespace {

// The pieces are views into the caller's text and must not outlive it. "12,,345," gives "12" and
// "345": neither the doubled comma nor the closing one makes a piece.
std::vector<std::string_view> nonEmptyPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        // Without a comma left, find gives npos and substr takes the whole rest, so a last entry
        // that lacks its closing comma still counts.
        std::string_view piece = text.substr(0, comma);
        if (!piece.empty()) pieces.push_back(piece);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return pieces;
}

}  // namespace

std::vector<ItemRef> slotItems(std::string_view ids, std::string_view types) {
    const auto idPieces = nonEmptyPieces(ids), typePieces = nonEmptyPieces(types);
    std::vector<ItemRef> items;
    // Stopping at the shorter list leaves unpaired pieces out: "12,345," with "0," gives only item
    // 12 of type 0.
    for (std::size_t i = 0; i < std::min(idPieces.size(), typePieces.size()); ++i) {
        int type = 0;
        std::string_view t = typePieces[i];
        auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), type);
        // from_chars stops at the first character that is no digit, so "1a" would pass as 1
        // without the check on end. Skipping the entry keeps the index moving in both lists, so
        // later ids keep their own types.
        if (error != std::errc() || end != t.data() + t.size()) continue;
        items.push_back({std::string(idPieces[i]), type});
    }
    return items;
}

// Compares counts only. "12,345," with "0,x," agrees, two pieces each, although slotItems then
// yields just the first item.
bool slotListsAgree(std::string_view ids, std::string_view types) {
    return nonEmptyPieces(ids).size() == nonEmptyPieces(types).size();
}

bool appendSlotItem(std::string& ids, std::string& types, const ItemRef& item) {
    if (item.itemId.empty() || item.itemId.find(',') != std::string::npos) {
        platform::consoleLog("a trip slot cannot hold the id \"" + item.itemId + "\"");
        return false;
    }
    // Both texts grow by one entry in the same call, which keeps them parallel. The comma goes
    // after the entry, so a text already in use must end in one: "12," becomes "12,345,".
    ids += item.itemId + ",";
    types += std::to_string(item.type) + ",";
    return true;
}

// For "12,345,12," with "0,1,0,", position 2 and item 12 of type 0, the last entry goes and
// "12,345," with "0,1," remains.
bool removeSlotEntry(std::string& ids, std::string& types, std::size_t position, const ItemRef& item) {
    std::vector<ItemRef> entries = slotItems(ids, types);
    std::size_t at = position;
    // The position may be out of date if the slot changed since it was shown, so it is trusted
    // only when the entry there equals the item; otherwise the first equal entry is taken.
    if (at >= entries.size() || !(entries[at] == item)) {
        auto it = std::find(entries.begin(), entries.end(), item);
        if (it == entries.end()) return false;
        at = static_cast<std::size_t>(it - entries.begin());
    }
    // Nothing has been written to ids or types up to here, which is why the early return above
    // leaves them untouched.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    ids.clear();
    types.clear();
    for (const ItemRef& entry : entries) {
        ids += entry.itemId + ",";
        types += std::to_string(entry.type) + ",";
    }
    return true;
}

// Keeps references only, so the folders, the query and the job runner must outlive this object. No
// file is touched until an init or an operation is called.
UserDB::UserDB(const platform::Folders& folders, const Query& query, platform::JobRunner& jobs)
    : folders_(folders), query_(query), jobs_(jobs) {}

namespace {

// One database file and the script of statements that makes its tables.
struct Schema {
    const char* file;
    platform::FixedSql sql;
};

// The file names must equal the fileName constants of UserDB, which the operations open. IF NOT
// EXISTS lets a script run again on a file that has its tables, but it never alters a table: a
// column added here would not reach existing files.
const Schema kSchemas[] = {
    {"user.db",
     "CREATE TABLE IF NOT EXISTS favorite (id INTEGER PRIMARY KEY autoincrement, itemId TEXT, type INTEGER);"
     "CREATE TABLE IF NOT EXISTS toSee (id INTEGER PRIMARY KEY autoincrement, itemId TEXT, type INTEGER);"
     "CREATE TABLE IF NOT EXISTS visited (id INTEGER PRIMARY KEY autoincrement, itemId TEXT, type INTEGER);"
     "CREATE TABLE IF NOT EXISTS userPref (id INTEGER PRIMARY KEY autoincrement, itemId INTEGER, thematic TEXT, "
     "subThematic TEXT, custom TEXT)"},
    {"budget.db",
     "CREATE TABLE IF NOT EXISTS budget (id INTEGER PRIMARY KEY autoincrement, name TEXT, value INTEGER);"
     "CREATE TABLE IF NOT EXISTS visit (id INTEGER PRIMARY KEY autoincrement, name TEXT, value INTEGER);"
     "CREATE TABLE IF NOT EXISTS resto (id INTEGER PRIMARY KEY autoincrement, name TEXT, value INTEGER);"
     "CREATE TABLE IF NOT EXISTS sleep (id INTEGER PRIMARY KEY autoincrement, name TEXT, value INTEGER);"
     "CREATE TABLE IF NOT EXISTS gift (id INTEGER PRIMARY KEY autoincrement, name TEXT, value INTEGER);"
     "CREATE TABLE IF NOT EXISTS other (id INTEGER PRIMARY KEY autoincrement, name TEXT, value INTEGER)"},
    {"myTrip.db",
     "CREATE TABLE IF NOT EXISTS trip (id INTEGER PRIMARY KEY autoincrement, name TEXT, description TEXT);"
     "CREATE TABLE IF NOT EXISTS day (id INTEGER PRIMARY KEY autoincrement, tripID INTEGER, dayNum INTEGER, "
     "morningId TEXT, morningType TEXT, noonId TEXT, noonType TEXT, afternoonId TEXT, afternoonType TEXT, "
     "supperId TEXT, supperType TEXT, nightId TEXT, nightType TEXT, sleepId TEXT, sleepType TEXT)"},
};

// Makes the missing files whole and the missing tables of the others; runs on the file
// lane or on the event thread, touching nothing but the files. Returns what went wrong.
std::vector<std::string> prepareUserFiles(const std::filesystem::path& documents) {
    // Problems are gathered instead of logged, so one bad file does not keep the next from being
    // prepared and the caller chooses when to report.
    std::vector<std::string> problems;
    for (const auto& schema : kSchemas) {
        const std::filesystem::path file = documents / schema.file;
        std::error_code ec;
        std::string why;
        if (!std::filesystem::exists(file, ec)) {
            // A new file is synced once, whole; another maker's file, if one came first, stays.
            if (Database::createWhole(file, schema.sql, &why) == Database::NewFile::Failed) {
                // The file just made already has its tables, so the steps below are only for files
                // that existed before.
                problems.push_back("cannot create " + std::string(schema.file) + ": " + why);
            }
            continue;
        }
        // A file of an earlier version may lack a table, or be readable by all.
        makeOwnerOnly(file);
        // Opened directly rather than through openUserFile, so that the reason lands in the
        // returned list.
        auto db = Database::openReadWrite(file, false, &why);
        if (!db) {
            problems.push_back("cannot open " + std::string(schema.file) + ": " + why);
            continue;
        }
        Transaction transaction(*db);
        // The commit is tried only if the script ran, and why holds the message of whichever of
        // the two failed. Without the commit no table of this script is added.
        if (!db->exec(schema.sql, &why) || !transaction.commit(&why)) {
            problems.push_back("cannot create the tables of " + std::string(schema.file) + ": " + why);
        }
    }
    return problems;
}

}  // namespace

void UserDB::init() {
    // Cleared before the work and whatever its outcome, so later writes do not run init again.
    initPending_ = false;
    initJob_.cancel();
    for (const auto& problem : prepareUserFiles(folders_.documents)) platform::consoleLog(problem);
}

void UserDB::initInBackground() {
    // Set before the job is handed over, so a write that comes right afterwards already knows the
    // files may be missing.
    initPending_ = true;
    // The job works on its own copy of the path and does not touch the members; the flag and the
    // console are left to the function it returns.
    initJob_ = jobs_.run(platform::JobRunner::Lane::Files, [this, documents = folders_.documents](platform::JobRunner::Job&) {
        auto problems = prepareUserFiles(documents);
        return std::function<void()>([this, problems = std::move(problems)] {
            initPending_ = false;
            for (const auto& problem : problems) platform::consoleLog(problem);
        });
    });
}

// For writes only. The const reads call openUserFile directly, so a read made while init is
// pending may find no file and return its empty result.
std::optional<Database> UserDB::openToWrite(const std::string& name) {
    // A write must not find its file missing only because the start's init has not run yet.
    if (initPending_) init();
    return openUserFile(fileOf(name));
}

std::vector<UserChoiceRow> UserDB::queryRawUserchoiceItems(const std::string& list) const {
    if (!isChoiceList(list)) return {};
    auto db = openUserFile(fileOf(fileNameUserDB));
    if (!db) return {};
    // The list name comes from the fixed list above, never from outside.
    auto st = db->prepare("SELECT id, itemId, type FROM \"" + list + "\" ORDER BY id");
    std::vector<UserChoiceRow> rows;
    while (st && st->step()) {
        // A NULL type becomes -1, which is neither a place nor an event.
        rows.push_back({st->int64(0).value_or(0), st->text(1).value_or(""), static_cast<int>(st->int64(2).value_or(-1))});
    }
    return rows;
}

// Works in two steps: the marks come from user.db, then query_ looks up the rows they refer to.
std::vector<PoiRow> UserDB::queryUserchoiceItems(const std::string& list) const {
    std::vector<ItemRef> refs;
    for (const auto& row : queryRawUserchoiceItems(list)) refs.push_back(row.ref());
    if (refs.empty()) return {};
    return query_.getItemsFromTable(refs);
}

// A file that cannot be opened looks the same as an item without marks: all three flags stay
// false.
UserChoiceState UserDB::getUserChoiceState(const std::string& itemId) const {
    UserChoiceState state;
    auto db = openUserFile(fileOf(fileNameUserDB));
    if (!db) return state;
    // The order must follow kChoiceLists, since the loop uses one index for both.
    bool* flags[] = {&state.favorite, &state.toSee, &state.visited};
    for (std::size_t i = 0; i < kChoiceLists.size(); ++i) {
        auto st = db->prepare("SELECT 1 FROM \"" + kChoiceLists[i] + "\" WHERE itemId = :id LIMIT 1");
        // A list that cannot be read keeps its flag false, and the others are still answered.
        if (!st) continue;
        st->bind("id", itemId);
        *flags[i] = st->step();
    }
    return state;
}

// The list name is joined to the SQL unchecked, so pass only a fixed table name, as the three
// callers below do. The type matters only when a mark is added.
void UserDB::updateChoice(const std::string& list, const std::string& itemId, bool on, int type) {
    auto db = openToWrite(fileNameUserDB);
    if (!db) return;
    Transaction transaction(*db);
    std::optional<Statement> st;
    if (on) {
        st = db->prepare("INSERT INTO \"" + list + "\" (itemId, type) VALUES (:id, :type)");
        if (st) st->bind("type", type);
    } else {
        st = db->prepare("DELETE FROM \"" + list + "\" WHERE itemId = :id");
    }
    // Both statements name the item :id, so one bind serves either branch.
    if (st) st->bind("id", itemId);
    if (run(*db, st, on ? "adding a mark" : "removing a mark")) transaction.commit();
}

void UserDB::updateFavorite(const std::string& itemId, bool on, int type) { updateChoice("favorite", itemId, on, type); }
void UserDB::updateToSee(const std::string& itemId, bool on, int type) { updateChoice("toSee", itemId, on, type); }
void UserDB::updateVisited(const std::string& itemId, bool on, int type) { updateChoice("visited", itemId, on, type); }

void UserDB::updateUserPref(const std::string& thematic, const std::string& subThematic, const std::string& custom) {
    auto db = openToWrite(fileNameUserDB);
    if (!db) return;
    Transaction transaction(*db);
    // Old row out and new row in, within one transaction: if the insert fails, the delete is not
    // committed and the former preferences stay.
    auto remove = db->prepare("DELETE FROM userPref WHERE itemId = 1");
    auto insert = db->prepare(
        "INSERT INTO userPref (itemId, thematic, subThematic, custom) VALUES (1, :thematic, :sub, :custom)");
    if (insert) {
        insert->bind("thematic", thematic);
        insert->bind("sub", subThematic);
        insert->bind("custom", custom);
    }
    if (run(*db, remove, "clearing the preferences") && run(*db, insert, "storing the preferences")) {
        transaction.commit();
    }
}

std::optional<std::int64_t> UserDB::addTrip(const std::string& name) {
    auto db = openToWrite(fileNameMyTrip);
    if (!db) return std::nullopt;
    Transaction transaction(*db);
    auto st = db->prepare("INSERT INTO trip (name, description) VALUES (:name, '')");
    if (st) st->bind("name", name);
    if (!run(*db, st, "adding a trip")) return std::nullopt;
    // Has to be read before insertDay, whose own insert would replace it with the id of the day
    // row.
    const std::int64_t id = db->lastInsertRowId();
    // If day 1 cannot be stored, the trip is not committed either, so no trip is left without a
    // day.
    if (!insertDay(*db, id, 1) || !transaction.commit()) return std::nullopt;
    return id;
}

// The schema has no link from day to trip, so the days must be deleted explicitly. Left behind,
// they would still be found by isPoiInATrip.
void UserDB::deleteTrip(std::int64_t tripId) {
    auto db = openToWrite(fileNameMyTrip);
    if (!db) return;
    Transaction transaction(*db);
    auto trip = db->prepare("DELETE FROM trip WHERE id = :id");
    auto days = db->prepare("DELETE FROM day WHERE tripID = :id");
    if (trip) trip->bind("id", tripId);
    if (days) days->bind("id", tripId);
    if (run(*db, trip, "deleting a trip") && run(*db, days, "deleting the days of a trip")) transaction.commit();
}

void UserDB::updateTrip(const TripRow& trip) {
    auto db = openToWrite(fileNameMyTrip);
    if (!db) return;
    Transaction transaction(*db);
    auto st = db->prepare("UPDATE trip SET name = :name WHERE id = :id");
    if (st) {
        st->bind("name", trip.name);
        st->bind("id", trip.id);
    }
    if (run(*db, st, "renaming a trip")) transaction.commit();
}

// Nothing is returned both for an unknown id and for a file that cannot be opened or read.
std::optional<TripRow> UserDB::getTrip(std::int64_t tripId) const {
    auto db = openUserFile(fileOf(fileNameMyTrip));
    if (!db) return std::nullopt;
    auto st = db->prepare("SELECT id, name, description FROM trip WHERE id = :id");
    if (!st) return std::nullopt;
    st->bind("id", tripId);
    if (!st->step()) return std::nullopt;
    return TripRow{st->int64(0).value_or(0), st->text(1).value_or(""), st->text(2).value_or("")};
}

std::vector<TripRow> UserDB::getAllMyTrip() const {
    auto db = openUserFile(fileOf(fileNameMyTrip));
    if (!db) return {};
    auto st = db->prepare("SELECT id, name, description FROM trip ORDER BY id");
    std::vector<TripRow> trips;
    while (st && st->step()) trips.push_back({st->int64(0).value_or(0), st->text(1).value_or(""), st->text(2).value_or("")});
    return trips;
}

// The number is stored as given; choosing the next one is up to the caller.
bool UserDB::addDayToTrip(std::int64_t tripId, std::int64_t dayNum) {
    auto db = openToWrite(fileNameMyTrip);
    if (!db) return false;
    Transaction transaction(*db);
    return insertDay(*db, tripId, dayNum) && transaction.commit();
}

// With rows 7, 8 and 9 as days 1, 2 and 3, removing day 2 leaves rows 7 and 9, which become days 1
// and 2.
bool UserDB::removeDayFromTrip(std::int64_t tripId, std::int64_t dayNum) {
    auto db = openToWrite(fileNameMyTrip);
    if (!db) return false;
    Transaction transaction(*db);
    auto remove = db->prepare("DELETE FROM day WHERE tripID = :trip AND dayNum = :day");
    if (remove) {
        remove->bind("trip", tripId);
        remove->bind("day", dayNum);
    }
    if (!run(*db, remove, "removing a day")) return false;
    // The ids are read after the delete, so the removed day is not among them, and in full before
    // the updates, so that no row changes while the query is still running.
    std::vector<std::int64_t> ids;
    auto list = db->prepare("SELECT id FROM day WHERE tripID = :trip ORDER BY id");
    if (list) list->bind("trip", tripId);
    while (list && list->step()) ids.push_back(list->int64(0).value_or(0));
    auto renumber = db->prepare("UPDATE day SET dayNum = :num WHERE id = :id");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!renumber) break;
        // One prepared statement serves all rows; SQLite needs it reset before it takes new
        // values.
        renumber->reset();
        renumber->bind("num", static_cast<std::int64_t>(i + 1));
        renumber->bind("id", ids[i]);
        if (!renumber->run()) {
            printFailure("renumbering the days", *db);
            // Leaving without a commit brings back the deleted day too, along with the numbers
            // already changed.
            return false;
        }
    }
    return transaction.commit();
}

// Should two rows carry the same number, the one with the lowest id is returned.
std::optional<TripDayRow> UserDB::getDayTrip(std::int64_t tripId, std::int64_t dayNum) const {
    auto db = openUserFile(fileOf(fileNameMyTrip));
    if (!db) return std::nullopt;
    auto st = db->prepare(std::string("SELECT ") + kDayColumns +
                          " FROM day WHERE tripID = :trip AND dayNum = :day ORDER BY id LIMIT 1");
    if (!st) return std::nullopt;
    st->bind("trip", tripId);
    st->bind("day", dayNum);
    if (!st->step()) return std::nullopt;
    return readDay(*st);
}

// Days come in row order, the same order by which removeDayFromTrip numbers them.
std::vector<TripDayRow> UserDB::getTripDayListTable(std::int64_t tripId) const {
    auto db = openUserFile(fileOf(fileNameMyTrip));
    if (!db) return {};
    auto st = db->prepare(std::string("SELECT ") + kDayColumns + " FROM day WHERE tripID = :trip ORDER BY id");
    std::vector<TripDayRow> days;
    if (st) st->bind("trip", tripId);
    while (st && st->step()) days.push_back(readDay(*st));
    return days;
}

void UserDB::updateTripDay(const TripDayRow& day) { updateTripDays({day}); }

void UserDB::updateTripDays(const std::vector<TripDayRow>& days) {
    auto db = openToWrite(fileNameMyTrip);
    if (!db) return;
    Transaction transaction(*db);
    // The text is the same for every day, so it is built once. Each slot adds a part like
    // "morningId = :morningId, morningType = :morningType, ", with the parameters named after
    // their columns.
    std::string sql = "UPDATE day SET ";
    for (const auto& slot : tripSlots()) {
        sql += std::string(slot.idColumn) + " = :" + std::string(slot.idColumn) + ", " + std::string(slot.typeColumn) +
               " = :" + std::string(slot.typeColumn) + ", ";
    }
    // Cuts the two characters ", " left after the last slot, which would be a syntax error before
    // WHERE.
    sql.resize(sql.size() - 2);
    sql += " WHERE id = :id";
    for (const TripDayRow& day : days) {
        auto st = db->prepare(sql);
        if (st) {
            for (const auto& slot : tripSlots()) {
                st->bind(slot.idColumn, day.*slot.ids);
                st->bind(slot.typeColumn, day.*slot.types);
            }
            st->bind("id", day.id);
        }
        // One failed day ends the whole call before the commit, so the days written earlier in the
        // loop are dropped as well.
        if (!run(*db, st, "writing a day")) return;
    }
    transaction.commit();
}

bool UserDB::isPoiInATrip(const std::string& itemId) const {
    // An id is one whole entry of a slot's list: an empty id, or one holding the separator, is none.
    if (itemId.empty() || itemId.find(',') != std::string::npos) return false;
    auto db = openUserFile(fileOf(fileNameMyTrip));
    if (!db) return false;
    // Builds one condition per slot, joined by OR. All six share the parameter :entry, so a single
    // bind fills them.
    std::string sql = "SELECT 1 FROM day WHERE ";
    bool first = true;
    for (const auto& slot : tripSlots()) {
        // Framing the list in commas makes ",12," match the entry 12 and not the entry 312.
        sql += std::string(first ? "" : " OR ") + "(',' || " + std::string(slot.idColumn) +
               " || ',') LIKE :entry ESCAPE '\\'";
        first = false;
    }
    auto st = db->prepare(sql + " LIMIT 1");
    if (!st) return false;
    // For id 345 the pattern is "%,345,%", which finds the entry in ",12,345,,". Escaping makes a
    // % or _ inside the id count as itself and not as a wildcard.
    st->bind("entry", "%," + platform::escapeLike(itemId) + ",%");
    return st->step();
}

}  // namespace valdoria

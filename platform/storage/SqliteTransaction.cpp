/*
 * Sends BEGIN on construction and keeps its outcome in active_, which gates both COMMIT and
 * ROLLBACK. A successful commit clears the flag, so the destructor's rollback then does nothing.
 */
#include "platform/storage/SqliteTransaction.h"

namespace platform {

Transaction::Transaction(Database& db) : db_(db) { active_ = db_.exec("BEGIN"); }

Transaction::~Transaction() { rollback(); }

bool Transaction::commit(std::string* error) {
    if (!active_) {
        if (error) *error = "no transaction is open";
        return false;
    }
    if (!db_.exec("COMMIT", error)) return false;  // still open: the destructor rolls it back
    active_ = false;
    return true;
}

void Transaction::rollback() {
    if (active_) {
        db_.exec("ROLLBACK");
        active_ = false;
    }
}

}  // namespace platform

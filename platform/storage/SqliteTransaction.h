#pragma once
// A transaction that rolls back unless commit() is called: an early return or an
// exception between the statements leaves the database as it was.
#include <string>

#include "platform/storage/SqliteDatabase.h"

namespace platform {

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not begin (then commit() fails too).
    bool active() const { return active_; }
    bool commit(std::string* error = nullptr);
    void rollback();

private:
    Database& db_;
    bool active_ = false;
};

}  // namespace platform

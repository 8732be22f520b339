#pragma once
// One read-only connection per content database, kept for the run instead of an
// open and close around every query. Each use checks that the file is still the one
// that was opened (a content update moves a new file over it) and opens it again when
// not, so a query never reads content that was replaced. The guide's index of the file
// is attached when it was built from this very file.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/storage/Sqlite.h"

namespace valdoria {

class ContentConnections {
public:
    explicit ContentConnections(std::filesystem::path documents) : documents_(std::move(documents)) {}

    // Statements kept with a connection, by their SQL, for the queries a screen runs at every turn.
    using Statements = std::map<std::string, platform::Statement, std::less<>>;
    struct Open {
        platform::Database* db = nullptr;  // nullptr: the file is missing or will not open
        bool indexed = false;              // the guide's index is attached as contentIndex::kSchema
        Statements* statements = nullptr;  // with db: go with the connection
    };
    // The connection to a file; a file outside the documents folder is opened too, but never indexed.
    Open open(const std::filesystem::path& file);
    // Whether indexes are used at all (on by default); off, every query scans as SQL alone would.
    void setIndexesUsed(bool used);

private:
    struct Entry {
        std::string identity;
        platform::Database db;
        bool indexed = false;
        Statements statements;  // after db: they go before it
    };
    bool attachIndex(Entry& entry, const std::filesystem::path& file);

    std::filesystem::path documents_;
    std::map<std::filesystem::path, Entry> entries_;
    bool indexesUsed_ = true;
};

}  // namespace valdoria

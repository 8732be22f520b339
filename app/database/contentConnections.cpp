#include "app/database/contentConnections.h"

#include "app/database/contentIndex.h"
#include "platform/core/Console.h"

namespace valdoria {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMapSize = "PRAGMA mmap_size = 268435456";
}  // namespace

ContentConnections::Open ContentConnections::open(const fs::path& file) {
    auto identity = contentIndex::identityOf(file);
    auto found = entries_.find(file);
    if (found != entries_.end() && identity && found->second.identity == *identity) {
        return {&found->second.db, found->second.indexed, &found->second.statements};
    }
    if (found != entries_.end()) entries_.erase(found);
    if (!identity) return {};
    std::string why;
    auto db = platform::Database::openReadOnly(file, &why);
    if (!db) {
        platform::consoleLog("cannot open " + file.filename().string() + ": " + why);
        return {};
    }
    // Pages read through a map of the file instead of a copy per read: a box's rows lie
    // all over a large file, and the file never changes under a connection.
    db->exec(kMapSize);
    auto [it, added] = entries_.emplace(file, Entry{*identity, std::move(*db), false, {}});
    it->second.indexed = indexesUsed_ && attachIndex(it->second, file);
    return {&it->second.db, it->second.indexed, &it->second.statements};
}

void ContentConnections::setIndexesUsed(bool used) {
    indexesUsed_ = used;
    entries_.clear();
}

bool ContentConnections::attachIndex(Entry& entry, const fs::path& file) {
    if (file.parent_path() != documents_ || contentIndex::indexedTables(file.filename().string()).empty()) return false;
    const fs::path index = contentIndex::indexPathFor(documents_, file.filename().string());
    std::error_code ec;
    if (!fs::is_regular_file(index, ec)) return false;
    auto attach = entry.db.prepare(std::string("ATTACH DATABASE ?1 AS ") + contentIndex::kSchema);
    if (!attach || !attach->bind(1, index.string()) || !attach->run()) return false;
    bool sameSource = false;
    {
        auto source = entry.db.prepare(std::string("SELECT (SELECT value FROM ") + contentIndex::kSchema +
                                       ".meta WHERE key = 'source'), (SELECT value FROM " + contentIndex::kSchema +
                                       ".meta WHERE key = 'layout')");
        sameSource = source && source->step() && source->text(0) == entry.identity &&
                     source->text(1) == std::optional<std::string>(contentIndex::kLayout);
    }
    if (sameSource) return true;
    // Built from another version of the file, or by a guide that laid it out otherwise:
    // the queries go without it.
    auto detach = entry.db.prepare(std::string("DETACH DATABASE ") + contentIndex::kSchema);
    if (detach) detach->run();
    return false;
}

}  // namespace valdoria

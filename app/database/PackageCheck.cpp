#include "app/database/PackageCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "app/database/contentSettings.h"
#include "platform/storage/Sqlite.h"

namespace valdoria::packageCheck {

namespace {

constexpr std::string_view kDatabaseSuffix = ".db";
constexpr std::string_view kPlaceDatabase = "data.db";

// Files of the documents folder that hold the user's own data or the guide's state.
constexpr std::array<std::string_view, 8> kGuideFiles = {
    "appSettings.params", "userPref.params", "iCircuit.params", "appSettings.survey",
    "user.db",            "myTrip.db",       "budget.db",       "dbVersions"};
// Content compresses well (text databases) or not at all (pictures); nothing real expands
// a hundredfold. Small packages pass whatever their ratio: a few empty pages compress to nothing.
constexpr std::uint64_t kMaxExpansionRatio = 100;
constexpr std::uint64_t kAnyRatioBytes = std::uint64_t{16} << 20;
// Room left after the unpack, for the settings saves and database journals that follow it.
constexpr std::uint64_t kSpareBytes = std::uint64_t{8} << 20;
// A journal beside a database is replayed into it when the database is next opened.
constexpr std::array<std::string_view, 3> kJournalSuffixes = {"-journal", "-wal", "-shm"};

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Case-insensitive file systems (the phones' own, and many desktops') take "USER.DB" for user.db.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// SQLite's own check of every page's structure; a file whose schema reads fine may still
// have damaged pages that only a later query meets.
std::optional<std::string> damageOf(platform::Database& db) {
    std::string why;
    auto check = db.prepare("PRAGMA quick_check(1)", &why);
    if (!check) return why;
    if (!check->step()) return check->error().empty() ? std::string("the check gave no answer") : check->error();
    std::string verdict = check->text(0).value_or("");
    if (verdict != "ok") return verdict;
    return std::nullopt;
}

std::optional<std::string> problemOf(const std::filesystem::path& file, const std::string& name) {
    std::string why;
    auto db = platform::Database::openReadOnly(file, &why);
    if (!db) return name + " does not open: " + why;
    // Opening is lazy; reading the schema is what finds a file that is not a database.
    auto schema = db->prepare("SELECT count(*) FROM sqlite_master", &why);
    if (!schema || !schema->step()) return name + " is not a database: " + (schema ? schema->error() : why);
    if (auto damage = damageOf(*db)) return name + " is damaged: " + *damage;
    for (const auto& table : requiredTables(name)) {
        if (!db->tableExists(table)) return name + " has no table " + table;
    }
    if (name == kPlaceDatabase) {
        auto settings = readContentSettings(*db);
        if (settings.outcome != SettingsRead::Read) return "data.db has no settings row";
        if (!settings.row.hasContentFormat()) return "data.db is not of the content format this guide reads";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> reservedNameProblem(std::string_view entryName) {
    std::string_view rest = entryName;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (!part.empty() && part.front() == '.') return "entry \"" + std::string(entryName) + "\" has a hidden name";
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    const std::string lower = lowerAscii(entryName);
    for (auto suffix : kJournalSuffixes) {
        if (endsWith(lower, suffix)) return "entry \"" + std::string(entryName) + "\" is a database journal";
    }
    for (auto own : kGuideFiles) {
        if (lower == lowerAscii(own)) return "entry \"" + std::string(entryName) + "\" would replace a file of the guide";
    }
    return std::nullopt;
}

std::optional<std::string> sizeProblem(std::uint64_t expandedBytes, std::uint64_t archiveBytes,
                                       std::uint64_t availableBytes) {
    if (expandedBytes > kAnyRatioBytes && expandedBytes / std::max<std::uint64_t>(archiveBytes, 1) >= kMaxExpansionRatio) {
        return "the package expands from " + std::to_string(archiveBytes) + " to " + std::to_string(expandedBytes) +
               " bytes, out of proportion for content";
    }
    if (availableBytes < kSpareBytes || expandedBytes > availableBytes - kSpareBytes) {
        return "the package needs " + std::to_string(expandedBytes) + " bytes and only " +
               std::to_string(availableBytes) + " are free";
    }
    return std::nullopt;
}

std::optional<std::string> databaseProblem(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (!endsWith(name, kDatabaseSuffix)) continue;
        if (auto problem = problemOf(folder / name, name)) return problem;
    }
    return std::nullopt;
}

const std::vector<std::string>& requiredTables(std::string_view databaseName) {
    static const std::map<std::string_view, std::vector<std::string>> tables = {
        {"data.db", {"poi", "city", "members", "settings"}},
        {"events.db", {"events"}},
        {"regionsInfo.db", {"regions"}},
        {"newFeatures/features.db", {"features"}},
        {"iCircuit.db", {"circuit"}},
        {"ads.db", {"ads"}},
        {"whereAreYou.db", {"whereAreYou"}},
        {"infoPratique.db", {"category", "item"}},
        {"helpApp.db", {"item"}},
        {"travelOffer.db", {"travelOffer"}},
    };
    static const std::vector<std::string> none;
    auto found = tables.find(databaseName);
    return found == tables.end() ? none : found->second;
}

}  // namespace valdoria::packageCheck

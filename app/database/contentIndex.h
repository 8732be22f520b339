#pragma once
// The guide's own index of a content database, built beside it when its package is
// installed: the content files come from the content server in a format the guide
// keeps, so what makes the area and name queries fast lives in a database of its own.
// A box index (R*Tree) holds each row's position and a trigram index its stripped
// name, both keyed by the content row's rowid; a table of the list's columns laid out
// by position serves the heads of the area lists. They only narrow the rows a query
// looks at: the query keeps its own conditions, so its result is the same with or
// without the index. Beside them, each category code of a row's category lists (a
// piece of the comma-separated list) is listed with the row, so whether a scope holds a
// category is one look-up of that code's rows. The index records which file it was
// built from (inode, size, modification time, which a rename keeps) and is ignored when
// that file changed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valdoria::contentIndex {

// Where the index of a content file of the documents folder lives.
std::filesystem::path indexPathFor(const std::filesystem::path& documents, const std::string& contentFile);
// The folder of the indexes, inside the documents folder (hidden, so no package can name it).
inline constexpr const char* kFolder = ".contentIndex";

// The content tables indexed in a content file (by its file name); empty when none.
const std::vector<std::string>& indexedTables(const std::string& contentFile);
bool hasNameIndex(const std::string& table);
// Whether the table's box index also holds each row's category list (column eCat), so a
// box search can leave out the rows of other categories before any row is read.
bool hasCategoryColumn(const std::string& table);
// The table's comma-separated category lists whose codes the index lists (eCat, and
// eFood for the places' food types); empty when none.
const std::vector<std::string>& categoryLists(const std::string& table);

// What identifies one version of a file: nothing when it is missing.
std::optional<std::string> identityOf(const std::filesystem::path& file);

// Builds the index of the content file into a new file at index (which must not exist).
// progress is told the share done (0..1) after each step.
bool build(const std::filesystem::path& contentFile, const std::filesystem::path& index,
           const std::function<void(double)>& progress, std::string* error);

// The index's own layout, recorded beside the source: an index of another layout is unused.
inline constexpr const char* kLayout = "5";

// The SQL names of one table's indexes, in a database attached as kSchema.
inline constexpr const char* kSchema = "contentIndex";
std::string boxTable(const std::string& table);
std::string nameTable(const std::string& table);
// The list's columns of each row with a position, ordered by latitude band, then
// longitude: a box's rows lie in a few runs of neighbouring pages, read without the
// content file, where the box index would find each row's category list and the
// content file each row apart. Its rows keep the content's values as they are, beside
// the content rowid (kNearRowid) and the band (kNearBand).
std::string nearTable(const std::string& table);
inline constexpr const char* kNearBand = "nearBand";
inline constexpr const char* kNearRowid = "nearRowid";
// Beside a name index: each row's position as the content holds it, keyed by its
// rowid, so that the rows a name finds are ranked by distance before any is read.
std::string positionTable(const std::string& table);
// The band of a latitude, as the index computes it: bands never decrease with latitude.
std::int64_t bandOf(double lat);
// The codes of a table: one entry (catList, catCode, catRow) per code of a row's list,
// catList naming the list's column and catRow the row's rowid, keyed in that order.
std::string codeTable(const std::string& table);
// The distinct (catList, catCode) pairs of codeTable, for codes looked for by a part.
std::string codeNamesTable(const std::string& table);

// An FTS5 phrase that finds text anywhere in a trigram index; nothing when the text is
// too short for trigrams (under three characters), where only a scan can answer.
std::optional<std::string> namePhrase(const std::string& text);

// The box index stores 32-bit floats, so it is asked for a box this much wider
// (degrees) and the query's exact condition does the rest.
inline constexpr double kBoxMargin = 1e-4;

}  // namespace valdoria::contentIndex

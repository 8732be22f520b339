#pragma once
// What a content package must pass before it may replace installed content: no
// entry may land on a file the guide itself owns, and every database it brings
// must open and hold the tables the guide reads from it. The zip layer has already
// refused unsafe entry names (absolute, "..", links, duplicates) by then.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdoria::packageCheck {

// Why an entry ('/'-separated, relative) may not be installed into the documents folder:
// the settings stores, the user databases and the versions file belong to the guide, and
// SQLite's journal files and hidden names (the guide's own staging) are never content.
std::optional<std::string> reservedNameProblem(std::string_view entryName);

// Why a package whose archive of archiveBytes expands to expandedBytes may not be unpacked
// where availableBytes are free: it expands out of all proportion (a zip bomb), or it would
// fill the disk, which is checked before anything is written.
std::optional<std::string> sizeProblem(std::uint64_t expandedBytes, std::uint64_t archiveBytes,
                                       std::uint64_t availableBytes);

// Why the databases among names (files relative to folder) are not usable content: one that
// will not open as SQLite, one with damaged pages, a known one without a table the guide reads, a data.db without
// a settings row of the content format the guide reads.
std::optional<std::string> databaseProblem(const std::filesystem::path& folder, const std::vector<std::string>& names);

// The tables the guide reads from a content database, by its name in the documents folder;
// empty for a database it does not know.
const std::vector<std::string>& requiredTables(std::string_view databaseName);

}  // namespace valdoria::packageCheck

#pragma once
// Which files each content package installed, kept beside the content. A package's new
// version may no longer carry a file its old one brought (or a hostile one may have
// brought a huge file of any name): once the new version is in place, the files that
// no package lists any more are removed, so content never piles up in the documents folder.
#include <filesystem>
#include <string>
#include <vector>

namespace valdoria::contentManifest {

// A hidden name, which no package entry may have.
inline constexpr const char* kFileName = ".contentFiles";

// Records files ('/'-separated, relative to documents) as what package installed last, and
// removes the files its earlier install listed that no package lists now. The guide's own
// files are never removed, whatever the record says. Returns the names removed.
std::vector<std::string> recordInstall(const std::filesystem::path& documents, const std::string& package,
                                       const std::vector<std::string>& files);

}  // namespace valdoria::contentManifest

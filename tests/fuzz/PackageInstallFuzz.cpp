// Fuzz target for the package installer's checks: whatever the archive, an install either
// fails and leaves the documents folder exactly as it was, or puts in place only plain
// files of the archive and never touches a file of the guide; no staging folder stays.
#include <fstream>
#include <map>

#include "app/database/PackageInstaller.h"
#include "platform/storage/AtomicFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTarget = "package install";

// Maps each relative path to its bytes, so two trees compare with one ==. A folder gets a trailing
// slash and an empty value, as in "app/", which makes a new empty folder count as a change and
// keeps it apart from an empty file.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Does not follow links, so a symbolic link is seen as itself and ends in the abort below,
        // wherever it points.
        auto status = entry.symlink_status();
        std::string name = fs::relative(entry.path(), root).generic_string();
        if (fs::is_directory(status)) tree[name + "/"] = "";
        else if (fs::is_regular_file(status)) tree[name] = platform::readFile(entry.path()).value_or("");
        else fuzz_support::broken(kTarget, "something that is no file or folder: " + name);
    }
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const fs::path root = fuzz_support::workFolder();
    const fs::path zip = root / "in.zip", documents = root / "documents";
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << fuzz_support::text(data, size);
    // Each input starts from the same folder, so nothing an earlier package installed can affect
    // the result.
    fs::remove_all(documents);
    fs::create_directories(documents / "app");
    const std::map<std::string, std::string> guideFiles = {
        {"user.db", "the user's lists"}, {"appSettings.params", "{\"language\": \"fr\"}"}, {"dbVersions", "{}"}};
    // These must survive even a successful install. The picture below is not among them, since an
    // accepted package may replace it.
    for (const auto& [name, bytes] : guideFiles) std::ofstream(documents / name) << bytes;
    std::ofstream(documents / "app" / "home.jpg") << "installed picture";
    const auto before = treeOf(documents);

    valdoria::InstallResult result = valdoria::PackageInstaller::install(zip, documents);
    // Checked whatever the outcome, for a refused package as well as an installed one.
    if (fs::exists(documents / valdoria::PackageInstaller::kStagingFolder)) fuzz_support::broken(kTarget, "staging left");
    const auto after = treeOf(documents);
    if (!result.ok && after != before) fuzz_support::broken(kTarget, "a refused package changed the documents folder");
    for (const auto& [name, bytes] : guideFiles) {
        auto found = after.find(name);
        if (found == after.end() || found->second != bytes) fuzz_support::broken(kTarget, "a file of the guide changed: " + name);
    }
    for (const auto& name : result.files) {
        // Looks at the entry itself, so a link to a regular file does not count as installed.
        if (!fs::is_regular_file(fs::symlink_status(documents / name))) fuzz_support::broken(kTarget, "not installed: " + name);
    }
    return 0;
}

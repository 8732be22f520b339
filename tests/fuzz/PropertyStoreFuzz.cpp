// Fuzz target for the JSON property stores: whatever the settings file holds, loading
// never fails the app, and what loaded saves and loads back as it was.
#include <fstream>

#include "app/libs/propertyMgr.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const platform::Folders& folders() {
    static const platform::Folders f = platform::Folders::underRoot(fuzz_support::workFolder(), {});
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    constexpr const char* kStore = "fuzz.params";
    const auto file = folders().documents / kStore;
    std::error_code ec;
    std::filesystem::remove(file.string() + ".bad", ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << fuzz_support::text(data, size);

    auto store = valdoria::initNewPropertyMgr(folders(), kStore);
    store->load();
    if (!store->prop().is_object()) fuzz_support::broken("property store", "a load gave no table");
    // A stored text that is not UTF-8 comes back repaired once; from then on a save keeps it.
    store->save();
    auto again = valdoria::initNewPropertyMgr(folders(), kStore);
    again->load();
    again->save();
    auto third = valdoria::initNewPropertyMgr(folders(), kStore);
    third->load();
    if (third->prop() != again->prop()) fuzz_support::broken("property store", "a save did not load back");
    return 0;
}

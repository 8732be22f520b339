// Fuzz target for the trip slot lists of myTrip.db: any two texts give items whose ids
// can be stored again, and storing them and reading them back gives the same items.
#include "app/database/userDB.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view input = fuzz_support::text(data, size);
    // The id text, a line feed, the type text.
    std::size_t split = input.find('\n');
    std::string_view ids = input.substr(0, split);
    std::string_view types = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const auto items = valdoria::slotItems(ids, types);
    std::string storedIds, storedTypes;
    for (const auto& item : items) {
        if (!valdoria::appendSlotItem(storedIds, storedTypes, item)) {
            fuzz_support::broken("trip slots", "an item read from a slot cannot be stored again");
        }
    }
    if (valdoria::slotItems(storedIds, storedTypes) != items) fuzz_support::broken("trip slots", "a slot did not read back");
    return 0;
}

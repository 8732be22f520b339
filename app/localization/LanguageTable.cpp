#include "app/localization/LanguageTable.h"

namespace valdoria {

std::optional<std::string> LanguageTable::get(const std::string& key) const {
    auto found = texts.find(key);
    if (found == texts.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> LanguageTable::getDay(int n) const {
    // Day numbers follow the calendar convention of the content: 1 is Sunday.
    if (n < 1 || n > static_cast<int>(dayTable.size())) return std::nullopt;
    return dayTable[static_cast<std::size_t>(n - 1)];
}

}  // namespace valdoria

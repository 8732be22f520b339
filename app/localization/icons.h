#pragma once
// The theme-icon table: a sub-category code of the content ("a10", "q26", "wtd.all")
// to the name of its frame in the category sheet of its theme. It does not say
// which sheet: the caller looks the name up in the sheet of the theme it shows.
#include <optional>
#include <string>
#include <string_view>

namespace valdoria {

class Icons {
public:
    // The frame name of a code, or nothing for a code the table does not hold.
    static std::optional<std::string> getThematic(std::string_view code);
};

}  // namespace valdoria

#pragma once
// Text utilities for the guide's UTF-8 texts, most of them French: lengths and
// substrings counted in characters, upper and lower case that also map the
// accented letters, accent removal for searching, trimming, and cutting a drawn
// text with an ellipsis. Every operation is a pure function of its arguments.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Text;
}

namespace valdoria {

class StrLib {
public:
    // Default set of rtrim: the white-space characters.
    static constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    static constexpr std::string_view kEllipsis = "...";

    // The letters that stripAccents replaces, each with its base letter (51 entries).
    static const std::map<std::string, std::string>& stripAccentTable();
    // The 22 accented small letters and their capitals, and back.
    static const std::map<std::string, std::string>& tableStrUpper();
    static const std::map<std::string, std::string>& tableStrLower();

    // The number of characters. A byte that starts no character counts as one, so
    // a damaged text still has a length and every byte is reached.
    static std::size_t len(std::string_view text);
    // Characters first to last, both included, counted from 1; negative positions count
    // from the end (-1 the last), 0 stands for the start. Empty when first is absent,
    // when last comes before first, or when first lies past the end.
    static std::string sub(std::string_view text, std::optional<long> first, long last = -1);
    // The byte length (1 to 4) of the character that starts at byte pos (from 1), or
    // nothing for a byte that starts no character, or a position outside the text.
    static std::optional<int> charbytes(std::string_view text, std::size_t pos = 1);

    // A to Z and the accented small letters of the case table become capitals.
    static std::string utf8Upper(std::string_view text);
    // A to Z and the accented capitals of the case table become small letters.
    static std::string utf8Lower(std::string_view text);
    // Every letter of the accent table becomes its base letter; case is kept.
    static std::string stripAccents(std::string_view text);
    // The form searches compare: accents stripped, then lower-cased.
    static std::string searchForm(std::string_view text) { return utf8Lower(stripAccents(text)); }

    // Without the trailing bytes that belong to set.
    static std::string rtrim(std::string_view text, std::string_view set = kWhiteSpace);
    // Without any space (code 32), wherever it stands; tabs and line breaks stay.
    static std::string trimSpace(std::string_view text);

    // Shortens the text of a drawn text object until it is no wider than maxWidth and ends
    // it with "..."; a text that fits is left alone. It always ends, whatever the width.
    static void formatTextEllipsis(platform::Text& textObject, double maxWidth);
};

}  // namespace valdoria

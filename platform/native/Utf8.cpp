/*
 * Splits, counts and shortens UTF-8 text by looking only at which bytes continue a character,
 * without validating it.
 */
#include "platform/native/Utf8.h"

namespace platform {

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string> splitUtf8(std::string_view text) {
    std::vector<std::string> out;
    for (char c : text) {
        // The first byte opens an entry even when it is a continuation byte; utf8Length counts by
        // the same rule, so both agree.
        if (out.empty() || !isContinuation(c)) {
            out.emplace_back(1, c);
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !isContinuation(text[i])) ++n;
    }
    return n;
}

// Steps back over the continuation bytes, then drops the lead byte: "né" loses two bytes and
// becomes "n". Empty text stays empty.
std::string dropLastUtf8(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && isContinuation(text[end - 1])) --end;
    if (end > 0) --end;
    return std::string(text.substr(0, end));
}

}  // namespace platform

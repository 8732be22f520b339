#pragma once
// The little UTF-8 handling a keyboard needs: characters are typed, deleted
// and hidden behind bullets one code point at a time.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The code points of text, each as its own UTF-8 string. A stray continuation
// byte stays with the character before it, so nothing is ever lost.
std::vector<std::string> splitUtf8(std::string_view text);
size_t utf8Length(std::string_view text);
// text without its last code point.
std::string dropLastUtf8(std::string_view text);

}  // namespace platform

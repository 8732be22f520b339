/*
 * Reduces a POSIX locale name to a two-letter language code, falling back to one default.
 * languageFromEnvironment picks the variable and leaves the parsing to languageFromLocale.
 */
#include "platform/device/Locale.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

constexpr const char* kFallbackLanguage = "en";

// The cast matters: isalpha is undefined for negative values, which non-ASCII bytes become where
// char is signed.
bool isAsciiLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string languageFromLocale(const char* localeName) {
    if (!localeName) return kFallbackLanguage;
    std::string_view name(localeName);
    if (name.size() < 2 || !isAsciiLetter(name[0]) || !isAsciiLetter(name[1])) return kFallbackLanguage;
    // A third letter means no ISO 639-1 code ("POSIX", or a three-letter code we cannot map).
    if (name.size() > 2 && isAsciiLetter(name[2])) return kFallbackLanguage;
    std::string lang{static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))),
                     static_cast<char>(std::tolower(static_cast<unsigned char>(name[1])))};
    return lang;
}

std::string languageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first non-empty variable decides alone: LC_ALL=C with LANG=fr_FR gives "en".
        if (value && *value) return languageFromLocale(value);
    }
    return kFallbackLanguage;
}

}  // namespace platform

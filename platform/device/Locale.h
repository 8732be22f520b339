#pragma once
// The device language, taken from the POSIX locale of the desktop or test machine.
#include <string>

namespace platform {

// Two lower-case letters from a locale name: "en_CA.UTF-8" -> "en", "fr_FR" -> "fr",
// "de_DE" -> "de". A machine without a real locale (nullptr, "", "C", "POSIX",
// "C.UTF-8") or a name that does not start with two letters counts as English.
// The app decides itself what a language other than French or English means.
std::string languageFromLocale(const char* localeName);

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as above.
std::string languageFromEnvironment();

}  // namespace platform

#pragma once
// The language module: chooses French or English at start, switches on demand,
// keeps the choice under "language" in the settings store and answers key
// lookups and day names in the current language. Other modules read the month
// lists and the code label tables straight from langTable().
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/localization/LanguageTable.h"

namespace valdoria {

// Where the choice is kept between runs: the owner points these at the settings
// store's "language" entry (read by init, written at each switch).
struct StoredLanguage {
    std::function<nlohmann::json()> read;
    std::function<void(const std::string&)> write;
};

class Localization {
public:
    static constexpr const char* kFrench = "fr";
    static constexpr const char* kEnglish = "en";
    static constexpr const char* kLanguageKey = "language";

    // deviceLanguage is the device's user-interface language.
    Localization(StoredLanguage stored, std::string deviceLanguage);

    // The stored language, or on the first start the device's: "en" or "English"
    // gives English, any other language French.
    void init();
    // Switches to "fr" or "en" and stores the choice in memory (the settings store
    // reaches its file at its next save). The current language changes nothing;
    // any other code is refused with a console line.
    void setLanguage(const std::string& lang);

    // "fr" or "en"; "" before init.
    const std::string& getLanguage() const { return language_; }
    // The text of key in the current language; nothing for a key the table lacks
    // (no fallback to the other language or to the key) and before init.
    std::optional<std::string> get(const std::string& key) const;
    // 1 = Sunday .. 7 = Saturday; nothing outside.
    std::optional<std::string> getDay(int n) const;
    // The current table; null before init.
    const LanguageTable* langTable() const { return langTable_; }

    // The language a device or stored language name stands for.
    static std::string languageFor(const std::string& name);

private:
    StoredLanguage stored_;
    std::string deviceLanguage_;
    std::string language_;
    const LanguageTable* langTable_ = nullptr;
};

}  // namespace valdoria

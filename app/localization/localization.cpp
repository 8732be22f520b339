#include "app/localization/localization.h"

#include <utility>

#include "platform/core/Console.h"

namespace valdoria {

Localization::Localization(StoredLanguage stored, std::string deviceLanguage)
    : stored_(std::move(stored)), deviceLanguage_(std::move(deviceLanguage)) {}

std::string Localization::languageFor(const std::string& name) {
    // Some devices name the language in full; every language the guide does not
    // speak falls back on French, the language of the territory.
    return (name == kEnglish || name == "English") ? kEnglish : kFrench;
}

void Localization::init() {
    nlohmann::json stored = stored_.read();
    std::string chosen = stored.is_string() ? languageFor(stored.get<std::string>()) : languageFor(deviceLanguage_);
    setLanguage(chosen);
}

void Localization::setLanguage(const std::string& lang) {
    if (lang == language_) return;
    if (lang != kFrench && lang != kEnglish) {
        platform::consoleLog("localization: no table for language \"" + lang + "\"; the language stays \"" + language_ + "\"");
        return;
    }
    // The tables are built once and never change, so switching is picking the other one.
    langTable_ = (lang == kEnglish) ? &englishTable() : &frenchTable();
    language_ = lang;
    stored_.write(lang);
}

std::optional<std::string> Localization::get(const std::string& key) const {
    if (!langTable_) return std::nullopt;
    return langTable_->get(key);
}

std::optional<std::string> Localization::getDay(int n) const {
    if (!langTable_) return std::nullopt;
    return langTable_->getDay(n);
}

}  // namespace valdoria

/*
 * Builds two callbacks that read and write one entry of a store held by reference.
 */
#include "app/libs/languageSetting.h"

namespace valdoria {

StoredLanguage storedLanguageIn(PropertyMgr& store) {
    return {[&store] { return store.get(Localization::kLanguageKey); },
            [&store](const std::string& lang) { store.set(Localization::kLanguageKey, lang); }};
}

}  // namespace valdoria

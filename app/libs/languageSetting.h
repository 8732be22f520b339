#pragma once
// The language module keeps its choice in a property store's "language" entry
// (the settings store, in the guide and in its tests).
#include "app/libs/propertyMgr.h"
#include "app/localization/localization.h"

namespace valdoria {

// Reads and writes store's "language" entry; the store must outlive the language module.
StoredLanguage storedLanguageIn(PropertyMgr& store);

}  // namespace valdoria

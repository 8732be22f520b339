#pragma once
// The pieces that make up each language table, one file each, so that the
// interface texts, the labels of the content's sub-categories and the code label
// tables can be read and reviewed apart. Only french.cpp and english.cpp call them.
#include "app/localization/LanguageTable.h"

namespace valdoria {

void addEnglishCategoryTexts(LanguageTable& table);
void addEnglishCodeTables(LanguageTable& table);
void addFrenchCategoryTexts(LanguageTable& table);
void addFrenchCodeTables(LanguageTable& table);

}  // namespace valdoria

#pragma once
// The code lists that the content columns draw from: the sub-categories of each
// theme, the event and food-type codes, and the codes of the app's label tables.
// Every code here is used by at least one generated row.
#include <string>
#include <vector>

namespace valdoria::contentgen {

struct ThemeCodes {
    char letter;                     // the theme letter carried in eType
    std::vector<std::string> codes;  // the sub-categories offered as tiles
    int placesAtScaleOne;            // how many places have this theme first
};

// The eight place themes in a fixed order. Restaurants list their food types ("q").
const std::vector<ThemeCodes>& placeThemes();
const std::vector<std::string>& eventCodes();

// Member-association codes: a place's `member` column and the `eCat` of a member row.
const std::vector<std::string>& memberCodes();
// The theme's own association tile code ("a98", "h98", "q98", "m98", "v99"), or "".
std::string memberTileCode(char theme);

struct LabelCodes {
    std::vector<std::string> activities;     // eAct
    std::vector<std::string> businessHours;  // eBHour
    std::vector<std::string> locations;      // eLocation
    std::vector<std::string> reservations;   // resType
    std::vector<std::string> payments;       // paiment
    std::vector<std::string> services;       // service
    std::vector<std::string> uPick;          // uPickUp
    std::vector<std::string> restoPrices;    // restoPrice, whole comma-terminated lists
    std::vector<std::string> mobility;       // rMob
};
const LabelCodes& labelCodes();

// "e10".."e34" style ranges.
std::vector<std::string> codeRange(const std::string& prefix, int first, int last);

}  // namespace valdoria::contentgen

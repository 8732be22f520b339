#pragma once
// Names in the territory's French style: places by sub-category, events by event
// code, people, streets and the phrases they are built from.
#include <string>

#include "tools/contentgen/Random.h"

namespace valdoria::contentgen {

class Names {
public:
    // The name of a place of that sub-category ("h15", "q20"...) near that city.
    static std::string place(const std::string& code, const std::string& city, Random& rng);
    // The name of an event of that code ("k10"...) in that city.
    static std::string event(const std::string& code, const std::string& city, Random& rng);
    // "123, rue des Érables"
    static std::string streetAddress(Random& rng);
    // A venue name for an event ("Parc riverain", "Salle paroissiale"...).
    static std::string venue(Random& rng);
    static std::string surname(Random& rng);
    static std::string firstName(Random& rng);
    // "de Brumeval", "d'Arvel", "du Lac-Tessière" for a city name.
    static std::string ofCity(const std::string& city);
    // Lower case ASCII with hyphens, for web addresses and file names.
    static std::string slug(const std::string& text);
    // The name in lower case without accents, as the text search matches it.
    static std::string stripName(const std::string& text);
};

}  // namespace valdoria::contentgen

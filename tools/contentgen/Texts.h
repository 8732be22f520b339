#pragma once
// The bilingual texts of the content: descriptions of places and events, and the
// paragraphs of regions, members, circuits, practical information and help.
#include <string>

#include "tools/contentgen/Random.h"

namespace valdoria::contentgen {

// One text in both languages of the guide.
struct Bilingual {
    std::string fr, en;
    const std::string& in(const std::string& language) const { return language == "fr" ? fr : en; }
};

class Texts {
public:
    // Two or three paragraphs (separated by line breaks) about a place of the theme letter.
    static Bilingual placeInfo(char theme, const std::string& name, const std::string& city, Random& rng);
    static Bilingual eventInfo(const std::string& name, const std::string& city, Random& rng);
    static Bilingual regionInfo(const std::string& nameFr, const std::string& nameEn, Random& rng);
    static Bilingual circuitInfo(const std::string& name, const std::string& city, Random& rng);
};

}  // namespace valdoria::contentgen

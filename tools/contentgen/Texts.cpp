/*
 * Composes short French and English descriptions by drawing sentences from fixed tables. Each
 * table entry holds both languages, so a single draw picks the same sentence for both. The public
 * methods build a first paragraph around the given names and add further ones through
 * appendParagraph. The only state is the caller's Random, which each draw advances: the texts
 * depend on the seed, on the order of the calls and on the order of the table entries.
 */
#include "tools/contentgen/Texts.h"

#include <vector>

#include "tools/contentgen/Names.h"

namespace valdoria::contentgen {

namespace {

using Pairs = std::vector<Bilingual>;

// {N} the name, {C} the city, {D} "de" and the city. French and English side by side, so both say the same.
const Pairs kOpenings = {
    {"Situé au cœur {D}, {N} vous accueille dans un cadre chaleureux.",
     "In the heart of {C}, {N} welcomes you in a warm setting."},
    {"À quelques minutes {D}, {N} est une adresse que les gens du coin gardent jalousement.",
     "A few minutes from {C}, {N} is a spot the locals like to keep to themselves."},
    {"Depuis plus de trente ans, {N} fait la fierté {D}.", "For more than thirty years, {N} has been the pride of {C}."},
    {"Entre lacs et forêts, {N} offre une pause bienvenue aux voyageurs de passage à {C}.",
     "Between lakes and forests, {N} offers a welcome break to travellers passing through {C}."},
};

// Keyed by the theme letter given to placeInfo. Order matters: themeLines falls back to the first
// group, and lines are drawn by position, so adding or moving a line changes the texts a given
// seed yields.
const std::vector<std::pair<char, Pairs>> kThemeLines = {
    {'n', {{"Les sentiers balisés conviennent à toute la famille.", "The marked trails suit the whole family."},
           {"Les guides certifiés partagent leur connaissance de la faune locale.",
            "Certified guides share their knowledge of the local wildlife."},
           {"L'équipement peut être loué sur place.", "Equipment can be rented on site."}}},
    {'v', {{"Les visites guidées racontent l'histoire des premiers colons de la région.",
            "Guided tours tell the story of the region's first settlers."},
           {"Une exposition permanente présente des objets d'époque.", "A permanent exhibition shows period objects."},
           {"Le bâtiment lui-même est classé patrimoine régional.", "The building itself is listed as regional heritage."}}},
    {'a', {{"Goûtez les produits de la ferme, cultivés sans pesticides.", "Taste the farm's produce, grown without pesticides."},
           {"La boutique propose des paniers cadeaux toute l'année.", "The shop offers gift baskets all year round."},
           {"Les enfants peuvent nourrir les animaux de la basse-cour.", "Children can feed the farmyard animals."}}},
    {'r', {{"Le chef met en valeur les produits des producteurs voisins.", "The chef showcases produce from nearby growers."},
           {"La terrasse donne sur l'eau pendant la belle saison.", "The terrace overlooks the water in the summer months."},
           {"Le menu du midi change chaque jour.", "The lunch menu changes every day."}}},
    {'h', {{"Les chambres, entièrement rénovées, offrent une vue sur le lac.",
            "The fully renovated rooms look out over the lake."},
           {"Le petit-déjeuner est servi avec des produits régionaux.", "Breakfast is served with regional produce."},
           {"Un stationnement gratuit est offert aux clients.", "Free parking is available to guests."}}},
    {'m', {{"Plus de quarante boutiques et artisans sous un même toit.", "More than forty shops and craftspeople under one roof."},
           {"Les commerçants organisent une vente-trottoir chaque été.", "The merchants hold a sidewalk sale every summer."}}},
    {'z', {{"L'endroit idéal pour terminer une journée de découvertes.", "The ideal place to end a day of discoveries."},
           {"Réservation conseillée les fins de semaine.", "Booking is advised on weekends."}}},
    {'s', {{"Un service courtois et fiable pour faciliter votre séjour.", "Courteous, reliable service to make your stay easier."},
           {"Le personnel parle français et anglais.", "The staff speak French and English."}}},
};

// Used for both places and circuits, so each line has to suit either. They are appended without
// going through fill, so a placeholder written here would appear in the text as it stands.
const Pairs kClosings = {
    {"Ouvert aux groupes sur réservation.", "Open to groups by reservation."},
    {"Accès facile par la route régionale.", "Easy access from the regional road."},
    {"Une halte incontournable de la région.", "A must-see stop in the region."},
    {"Informez-vous des activités saisonnières.", "Ask about the seasonal activities."},
};

// These lines bypass fill too, so they cannot mention the event or its city; eventInfo names both
// in its first paragraph.
const Pairs kEventLines = {
    {"Au programme : spectacles, animation pour les enfants et kiosques des artisans locaux.",
     "On the programme: shows, entertainment for children and stalls of local craftspeople."},
    {"L'entrée est libre pour les moins de douze ans.", "Admission is free for children under twelve."},
    {"Un service de navette relie le site au centre du village.", "A shuttle links the site to the village centre."},
    {"En cas de pluie, les activités ont lieu sous le chapiteau.", "If it rains, the activities move under the big top."},
};

// The search resumes after the inserted value, so a value that contains the key is not expanded
// again and the loop ends. With {N} at position 0 and a value of 6 characters, the next search
// starts at 6.
std::string replaceAll(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// Only the French side has {D}, because "de" and the city name are joined by Names::ofCity, while
// English needs just the bare name. The name goes in first and is scanned by the later passes, so
// it must not contain a placeholder itself.
Bilingual fill(const Bilingual& b, const std::string& name, const std::string& city) {
    return {replaceAll(replaceAll(replaceAll(b.fr, "{N}", name), "{D}", Names::ofCity(city)), "{C}", city),
            replaceAll(replaceAll(b.en, "{N}", name), "{C}", city)};
}

// Only the French side decides whether a line break is needed, so both languages must be filled
// together to keep their paragraphs in step.
void appendParagraph(Bilingual& text, const Bilingual& paragraph) {
    if (!text.fr.empty()) {
        text.fr += "\n";
        text.en += "\n";
    }
    text.fr += paragraph.fr;
    text.en += paragraph.en;
}

// The reference points into the constant table, so it outlives the call. A letter without a group
// gets the 'n' lines.
const Pairs& themeLines(char theme) {
    for (const auto& [letter, lines] : kThemeLines) {
        if (letter == theme) return lines;
    }
    return kThemeLines.front().second;
}

}  // namespace

// Draws in a fixed order: the opening, two theme lines, the chance of a closing and, if that
// succeeds, the closing itself. That makes four or five numbers from rng, so the count differs
// between places, and reordering the steps changes this text and whatever is drawn from the same
// rng afterwards.
Bilingual Texts::placeInfo(char theme, const std::string& name, const std::string& city, Random& rng) {
    Bilingual text;
    appendParagraph(text, fill(rng.pick(kOpenings), name, city));
    const Pairs& lines = themeLines(theme);
    // A copy, because the second line is appended to it and the shared table must stay as it is.
    Bilingual middle = rng.pick(lines);
    const Bilingual& second = rng.pick(lines);
    // Both draws come from the same list and can land on the same entry; the paragraph then keeps
    // one sentence instead of repeating it. With the two lines of 'm' this happens about half the
    // time.
    if (second.fr != middle.fr) {
        middle.fr += " " + second.fr;
        middle.en += " " + second.en;
    }
    appendParagraph(text, middle);
    // About six places in ten get this third paragraph.
    if (rng.chance(0.6)) appendParagraph(text, rng.pick(kClosings));
    return text;
}

// Takes two numbers from rng, or three when the extra line is added, which happens about half the
// time.
Bilingual Texts::eventInfo(const std::string& name, const std::string& city, Random& rng) {
    Bilingual text{"Rendez-vous à " + city + " pour " + name + ".", "Join us in " + city + " for " + name + "."};
    appendParagraph(text, rng.pick(kEventLines));
    if (rng.chance(0.5)) appendParagraph(text, rng.pick(kEventLines));
    return text;
}

Bilingual Texts::regionInfo(const std::string& nameFr, const std::string& nameEn, Random& rng) {
    // Built on the first call and then reused. The lines speak of "the region" without naming it,
    // since the first paragraph already does, and so any of them fits each region.
    static const Pairs kRegionLines = {
        {"Ses villages de pierre et ses clochers argentés ponctuent la campagne.",
         "Its stone villages and silver steeples dot the countryside."},
        {"On y vient pour ses rivières poissonneuses et ses sentiers de crête.",
         "Visitors come for its fish-filled rivers and ridge trails."},
        {"Les marchés publics y débordent de produits frais de juin à octobre.",
         "Its public markets overflow with fresh produce from June to October."},
        {"L'hiver, la région se transforme en terrain de jeu pour les amateurs de glisse.",
         "In winter the region becomes a playground for snow lovers."},
    };
    Bilingual text{nameFr + " est l'une des dix régions de la Valdoria.", nameEn + " is one of the ten regions of Valdoria."};
    appendParagraph(text, rng.pick(kRegionLines));
    appendParagraph(text, rng.pick(kRegionLines));
    return text;
}

// The French sentence takes "de" and the city from Names::ofCity, as {D} does in the tables. Takes
// one number from rng, for the closing.
Bilingual Texts::circuitInfo(const std::string& name, const std::string& city, Random& rng) {
    Bilingual text{"Le circuit « " + name + " » part " + Names::ofCity(city) + " et vous guide d'une étape à l'autre.",
                   "The \"" + name + "\" circuit starts in " + city + " and guides you from stop to stop."};
    appendParagraph(text, rng.pick(kClosings));
    return text;
}

}  // namespace valdoria::contentgen

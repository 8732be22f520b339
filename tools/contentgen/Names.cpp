/*
 * Builds French-style names by choosing a pattern for a code and filling its placeholders with
 * entries from fixed word lists. A name goes through place, which looks the code up in patterns(),
 * draws one pattern and hands it to fill; event takes the same path. Randomness comes from the
 * caller's Random, so the sequence of calls decides what each call yields, and the lists
 * themselves stay constant. The other functions work on finished text without drawing: ofCity puts
 * the right preposition before a city, stripName folds case and accents, and slug builds on
 * stripName.
 */
#include "tools/contentgen/Names.h"

#include <map>
#include <vector>

namespace valdoria::contentgen {

namespace {

using List = std::vector<std::string>;

// Serves both the {s} placeholder and Names::surname, so an edit reaches place names and people
// alike. Reordering or extending any of these lists can change the names that a given seed yields.
const List kSurnames = {"Tremblay", "Gagnon", "Bouchard", "Côté", "Gauthier", "Lavoie", "Fortin", "Bélanger",
                        "Pelletier", "Lévesque", "Bergeron", "Leblanc", "Paquette", "Girard", "Simard", "Boucher",
                        "Caron", "Beaulieu", "Cloutier", "Dubé", "Poirier", "Fournier", "Lapointe", "Leclerc",
                        "Lefebvre", "Poulin", "Thibault", "Nadeau", "Moreau", "Gosselin", "Ouellet", "Hébert",
                        "Desjardins", "Marchand", "Lemieux", "Charbonneau", "Vaillancourt", "Brisebois"};
// Serves {f} and Names::firstName. Patterns supply whatever comes before the name, as in "Gîte
// chez {f}", so an entry carries no article or preposition.
const List kFirstNames = {"Marcel", "Gérard", "Lucienne", "Rosalie", "Émile", "Yvette", "Albert", "Josée",
                          "Hector", "Germaine", "Léon", "Solange", "Aurèle", "Odette", "Fernand", "Éliane",
                          "Ti-Jean", "Margot", "Réjean", "Huguette", "Benoît", "Colette", "Raoul", "Annette"};
// Phrases that follow a noun: "Hôtel du Héron", "Sentier des Cèdres".
const List kNature = {"du Héron", "des Érables", "de la Falaise", "des Pins", "du Vieux-Moulin", "de la Pointe",
                      "du Ruisseau", "des Cèdres", "de l'Anse", "de l'Île", "du Cap-Rouge", "des Bouleaux",
                      "de la Rivière", "de l'Étang", "des Hirondelles", "du Rocher", "des Trois-Collines",
                      "de la Source", "du Val-Joli", "des Outardes", "du Castor", "de la Clairière",
                      "des Mélèzes", "du Huard", "de la Chute", "des Quatre-Vents", "du Coteau", "de l'Orée"};
// Each entry brings its own preposition and article, because patterns put it directly after the
// noun: "Plage {l}" with the first entry gives "Plage du Lac-Doré".
const List kLakes = {"du Lac-Doré", "du Lac-Vert", "du Lac-aux-Castors", "du Lac-Brûlé", "du Lac-Serein",
                     "de la Baie-Claire", "du Lac-Orvanne", "du Lac-à-l'Ours", "du Lac-Caché", "de la Grande-Anse"};
// Singular and plural phrases mix here, "du Mont-Gris" and "des Monts-Bleus". The agreement is
// settled inside the entry, so one pattern text fits them all.
const List kMounts = {"du Mont-Gris", "du Mont-Orignal", "du Mont-Fourchu", "du Mont-Valdor", "du Mont-Argenté",
                      "du Mont-Chauve", "des Monts-Bleus", "du Mont-des-Cerfs", "du Mont-Brumeux"};
// Bare names with no preposition, since "Église {t}" and "Rue {t}" need the name right after the
// noun.
const List kSaints = {"Saint-Joseph", "Sainte-Anne", "Saint-Louis", "Sainte-Famille", "Saint-Michel",
                      "Notre-Dame", "Saint-Étienne", "Sainte-Cécile"};
// Entries start in lower case because streetAddress puts them after a number and a comma.
const List kStreets = {"rue Principale", "rue des Érables", "chemin du Lac", "rang Saint-Joseph", "boulevard des Pins",
                       "rue de l'Église", "chemin de la Montagne", "route des Cerfs", "rue du Quai",
                       "avenue des Bouleaux", "rang des Écossais", "chemin du Moulin", "rue Notre-Dame",
                       "montée des Sources", "rue de la Gare", "chemin de l'Anse"};
// Complete names, drawn by Names::venue alone. They do not pass through fill, so a placeholder
// written here would come out as plain text.
const List kVenues = {"Parc riverain", "Salle paroissiale", "Centre communautaire", "Place du Marché",
                      "Quai municipal", "Aréna", "Grange du Vieux-Moulin", "Église du village", "Théâtre de la Gare",
                      "Terrain des loisirs", "Galerie du Coteau", "Marina"};
// A motif often stands before the city, as in "Festival {v} {oc}", which can give "Festival des
// Neiges de Brumeval". An entry must therefore read well with another "de" phrase behind it.
const List kMotifs = {"des Couleurs", "des Récoltes", "de l'Érable", "des Lumières", "du Bleuet", "des Vendanges",
                      "des Traditions", "du Terroir", "des Neiges", "de la Rivière", "des Artisans", "d'Été",
                      "d'Hiver", "du Printemps", "de la Moisson", "des Montgolfières", "du Folklore"};

// Name patterns by code. {s} surname, {f} first name, {n} nature phrase, {l} lake phrase,
// {m} mount phrase, {c} the city, {oc} "de <city>", {t} a saint, {v} an event motif.
const std::map<std::string, List>& patterns() {
    // Built on the first call and kept until the program ends; callers get a reference, so a
    // lookup does not copy the table. Each list needs at least one pattern, since place draws from
    // it without testing for an empty list. Each opening brace needs its closing brace and a key
    // that fill knows.
    static const std::map<std::string, List> p = {
        {"n10", {"Karting {c}", "Circuit de karting {n}"}},
        {"n11", {"Pêche blanche {l}", "Village de pêche sur glace {l}"}},
        {"n12", {"Station de ski {m}", "Centre de ski {m}"}},
        {"n13", {"Ski de fond {n}", "Centre de ski de fond {m}"}},
        {"n14", {"Ranch {s}", "Écurie {n}", "Centre équestre {s}"}},
        {"n15", {"{s} Aventure", "Expéditions {n}", "Plein air {l}"}},
        {"n16", {"Glissades {m}", "Parc de glisse {n}"}},
        {"n17", {"Club de golf {n}", "Golf {oc}", "Golf {l}"}},
        {"n18", {"Parc aquatique {oc}", "Les Glissades d'eau {n}"}},
        {"n19", {"Arbre en arbre {n}", "Parcours aérien {m}"}},
        {"n20", {"Patinoire {l}", "Sentier glacé {n}"}},
        {"n21", {"Sentier {n}", "Sentiers pédestres {m}", "Randonnée {n}"}},
        {"n22", {"Plage {l}", "Plage municipale {oc}"}},
        {"n23", {"Parc national {m}", "Parc régional {n}"}},
        {"n25", {"Parc national {l}", "Parc des Gorges {n}"}},
        {"n26", {"Réserve faunique {n}", "Refuge faunique {l}"}},
        {"n28", {"Belvédère {m}", "Halte panoramique {n}"}},
        {"v10", {"Galerie {s}", "Galerie d'art {n}", "L'Atelier {f}"}},
        {"v11", {"Musée {oc}", "Musée régional {n}", "Maison de la mémoire {oc}"}},
        {"v12", {"Observatoire {m}", "Astro-parc {n}"}},
        {"v13", {"Jardins {n}", "Jardin botanique {oc}"}},
        {"v14", {"Zoo {oc}", "Parc animalier {n}"}},
        {"v15", {"Église {t}", "Chapelle {n}", "Sanctuaire {t}"}},
        {"v16", {"Grottes {n}", "Caverne {m}"}},
        {"v17", {"Croisières {l}", "Bateau-mouche {n}"}},
        {"v18", {"Casino {oc}", "Salon de jeux {n}"}},
        {"v19", {"Vieux-{c}", "Quartier historique {oc}"}},
        {"v20", {"Village {n}", "Hameau {s}"}},
        {"v99", {"Maison patrimoniale {s}", "Manoir {s}", "Moulin {n}"}},
        {"a10", {"Ferme {s}", "La Ferme {n}"}},
        {"a11", {"Verger {s}", "Vergers {n}"}},
        {"a12", {"Boucherie {s}", "Boucherie artisanale {oc}"}},
        {"a13", {"Boulangerie {f}", "Le Fournil {n}"}},
        {"a14", {"Chocolaterie {n}", "Chocolats {f}"}},
        {"a15", {"Confiturerie {f}", "Les Délices {n}"}},
        {"a16", {"Fromagerie {n}", "Fromagerie {s}"}},
        {"a17", {"Vignoble {n}", "Domaine {s}"}},
        {"a18", {"Cidrerie {s}", "Cidrerie {n}"}},
        {"a19", {"Hydromellerie {n}", "Miellerie {s}"}},
        {"a20", {"Microbrasserie {n}", "Brasseurs {oc}"}},
        {"a21", {"Distillerie {n}", "Distillerie {s}"}},
        {"a22", {"Autocueillette {s}", "Cueillette {n}"}},
        {"a98", {"Ferme {s}", "Fromagerie {s}", "Érablière {n}"}},
        {"q10", {"Saveurs d'Afrique", "Le Baobab {oc}"}},
        {"q11", {"Casse-croûte {f}", "Grill {n}", "Diner {l}"}},
        {"q12", {"Bistro {f}", "Café {n}"}},
        {"q13", {"Jardin de Jade {oc}", "Le Dragon d'Or"}},
        {"q14", {"Casa {f}", "Tapas {n}"}},
        {"q16", {"Chez {f}", "Le Bistro {n}", "L'Auberge du Quai", "Restaurant {s}"}},
        {"q17", {"Fusion {n}", "L'Alchimiste {oc}"}},
        {"q18", {"Taverne Olympia", "Le Santorin {oc}"}},
        {"q19", {"Taj {oc}", "Le Curry {n}"}},
        {"q20", {"Trattoria {f}", "Pizzeria {n}"}},
        {"q21", {"Sushi {n}", "Le Sakura {oc}"}},
        {"q22", {"Le Riad {oc}", "Couscous {f}"}},
        {"q23", {"L'Olivier {n}", "La Méditerranée {oc}"}},
        {"q24", {"Cantina {f}", "El Sol {oc}"}},
        {"q25", {"Casa Lisboa {oc}", "Le Portugais {n}"}},
        {"q26", {"Le Relais {n}", "Table champêtre {s}", "L'Assiette valdoriaise"}},
        {"q30", {"Cabane à sucre {s}", "Érablière {n}"}},
        {"q37", {"Thaï {n}", "Bangkok {oc}"}},
        {"q38", {"Le Potager {n}", "La Racine {oc}"}},
        {"q39", {"Pho {oc}", "Le Saïgon {n}"}},
        {"q98", {"Table du terroir {s}", "Auberge gourmande {n}"}},
        {"h10", {"Dômes {n}", "Cabanes dans les arbres {m}", "Yourtes {l}"}},
        {"h11", {"Auberge de jeunesse {oc}", "Le Refuge {n}"}},
        {"h12", {"Gîte {n}", "Gîte chez {f}", "Le Gîte {s}"}},
        {"h13", {"Auberge {n}", "Auberge {l}", "L'Auberge {s}"}},
        {"h14", {"Centre de vacances {l}", "Camp familial {n}"}},
        {"h15", {"Hôtel {n}", "Hôtel {oc}", "Hôtel-Motel {s}"}},
        {"h16", {"Camping {l}", "Camping {n}"}},
        {"h17", {"Base de plein air {n}", "Centre de villégiature {l}"}},
        {"h18", {"Pourvoirie {l}", "Pourvoirie {n}"}},
        {"h98", {"Gîte du terroir {s}", "Auberge rurale {n}"}},
        {"m17", {"Rue {t}", "Promenade {n}", "Rue commerçante {oc}"}},
        {"m18", {"Centre commercial {oc}", "Galeries {n}", "Carrefour {oc}"}},
        {"m98", {"Boutique du terroir {s}", "Marché public {oc}"}},
        {"z10", {"Traversier {l}", "Traverse {n}"}},
        {"z11", {"Marina {l}", "Port de plaisance {oc}"}},
        {"z12", {"Bar {n}", "Pub {s}", "Le Saloon {oc}"}},
        {"z14", {"Spa {n}", "Spa nordique {l}", "Bains {m}"}},
        {"s10", {"Location d'autos {oc}", "Autos {s}"}},
        {"s11", {"Sports {s}", "Boutique plein air {n}"}},
        {"s12", {"Aviation {n}", "Hydravions {l}"}},
        {"s13", {"Voyages {s}", "Agence de voyages {oc}"}},
        {"s14", {"Navette {oc}", "Transport {s}"}},
        {"k10", {"Festival {v} {oc}", "Fête {v} {oc}"}},
        {"k11", {"Salon {v} {oc}", "Foire {v} {oc}"}},
        {"k12", {"Tournoi de hockey {oc}", "Course {n}", "Marathon {oc}", "Régates {l}"}},
        {"k13", {"Exposition {v}", "Rétrospective {s}", "Exposition d'art {oc}"}},
        {"k14", {"Portes ouvertes {n}", "Journée découverte {oc}"}},
        {"k15", {"Spectacle en plein air {oc}", "Soirée sous les étoiles {n}"}},
        {"k16", {"Concert de gala {oc}", "Théâtre d'été {n}"}},
        {"k17", {"Marché fermier {oc}", "Fête {v} à la ferme {s}"}},
        {"k18", {"Soirée de danse {v}", "Bal {n}"}},
        {"k19", {"Fête familiale {oc}", "Pique-nique géant {n}"}},
        {"k20", {"Atelier pour enfants {oc}", "Mini-olympiades {n}"}},
        {"k21", {"Festival de musique {oc}", "Concerts {n}", "Les Nuits {v}"}},
        {"k22", {"Soirée d'humour {oc}", "Gala du rire {n}"}},
        {"k23", {"Festival western {oc}", "Rodéo {n}"}},
        {"k24", {"Rallye {n}", "Randonnée guidée {m}", "Corvée {v}"}},
    };
    return p;
}

// Looking backwards from position 0 leaves only one place to match, so the rest of the string is
// not searched. The comparison is by bytes and case-sensitive.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Copies plain characters and swaps each placeholder for its text in a single pass, so braces
// inside inserted text are not expanded again. Each placeholder draws once from rng, except {c}
// and {oc}, which come from the city; the number of draws thus depends on the pattern.
std::string fill(const std::string& pattern, const std::string& city, Random& rng) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '{') {
            out += pattern[i];
            continue;
        }
        // In "Karting {c}" the brace opens at index 8 and closes at 10, so the key is the one
        // character at index 9. The pattern must contain the closing brace, because the loop
        // resumes from the position found here.
        std::size_t close = pattern.find('}', i);
        std::string key = pattern.substr(i + 1, close - i - 1);
        // Stops on the closing brace itself; the loop's own increment then steps past it.
        i = close;
        // A key outside this chain adds nothing, so a misspelt placeholder disappears from the
        // name without an error. A new key needs a branch here as well as a list.
        if (key == "s") out += rng.pick(kSurnames);
        else if (key == "f") out += rng.pick(kFirstNames);
        else if (key == "n") out += rng.pick(kNature);
        else if (key == "l") out += rng.pick(kLakes);
        else if (key == "m") out += rng.pick(kMounts);
        else if (key == "c") out += city;
        else if (key == "oc") out += Names::ofCity(city);
        else if (key == "t") out += rng.pick(kSaints);
        else if (key == "v") out += rng.pick(kMotifs);
    }
    return out;
}

// The 51 accented Latin letters that the app's search folding replaces, with their base letters.
const std::vector<std::pair<std::string, char>>& accentFolds() {
    // Capitals map straight to the lower case base letter, so stripName needs no second pass over
    // them. No entry is the beginning of another, so the order of the pairs does not affect the
    // result.
    static const std::vector<std::pair<std::string, char>> folds = {
        {"à", 'a'}, {"á", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"è", 'e'}, {"é", 'e'}, {"ê", 'e'},
        {"ë", 'e'}, {"ì", 'i'}, {"í", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ñ", 'n'}, {"ò", 'o'}, {"ó", 'o'}, {"ô", 'o'},
        {"õ", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"ú", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ý", 'y'}, {"ÿ", 'y'}, {"À", 'a'},
        {"Á", 'a'}, {"Â", 'a'}, {"Ã", 'a'}, {"Ä", 'a'}, {"Ç", 'c'}, {"È", 'e'}, {"É", 'e'}, {"Ê", 'e'}, {"Ë", 'e'},
        {"Ì", 'i'}, {"Í", 'i'}, {"Î", 'i'}, {"Ï", 'i'}, {"Ñ", 'n'}, {"Ò", 'o'}, {"Ó", 'o'}, {"Ô", 'o'}, {"Õ", 'o'},
        {"Ö", 'o'}, {"Ù", 'u'}, {"Ú", 'u'}, {"Û", 'u'}, {"Ü", 'u'}, {"Ý", 'y'}};
    return folds;
}

}  // namespace

// Draws the pattern first and the words for it afterwards, both from the same rng. Nothing
// remembers earlier results, so two calls can return the same name and a caller that needs unique
// names must check for itself.
std::string Names::place(const std::string& code, const std::string& city, Random& rng) {
    auto it = patterns().find(code);
    // A code without patterns still gets a usable name, such as "Attrait d'Arvel". This path draws
    // nothing, so giving the code patterns later shifts the random sequence for the calls that
    // follow.
    if (it == patterns().end()) return "Attrait " + ofCity(city);
    return fill(rng.pick(it->second), city, rng);
}

// Event codes share the table with place codes, so an unknown event code also falls back to the
// "Attrait" form.
std::string Names::event(const std::string& code, const std::string& city, Random& rng) {
    return place(code, city, rng);
}

// The number and the street are drawn independently, so the same address can come up twice. The
// result carries neither city nor postal code.
std::string Names::streetAddress(Random& rng) {
    return std::to_string(rng.between(1, 2999)) + ", " + rng.pick(kStreets);
}

std::string Names::venue(Random& rng) { return rng.pick(kVenues); }
std::string Names::surname(Random& rng) { return rng.pick(kSurnames); }
std::string Names::firstName(Random& rng) { return rng.pick(kFirstNames); }

// Tests the article first, then the vowel starts, and ends with plain "de". The tests are
// case-sensitive and expect the city written with its capital.
std::string Names::ofCity(const std::string& city) {
    // French contracts "de" with a leading article, so the article is cut off and replaced: "Le
    // Lac-Tessière" gives "du Lac-Tessière". The space in the prefix keeps names such as "Leval"
    // out, and "Les " names too, which the next test handles.
    if (startsWith(city, "Le ")) return "du " + city.substr(3);
    if (startsWith(city, "Les ")) return "des " + city.substr(4);
    // Elision goes by spelling. "Hé" is listed instead of a bare "H", so "Hébert" gives "d'Hébert"
    // while "Hull" gives "de Hull". Accented capitals need entries of their own because the
    // comparison is by bytes.
    static const List vowelStarts = {"A", "E", "I", "O", "U", "Hé", "É", "È", "Ê", "Î", "Ô", "Â"};
    for (const auto& v : vowelStarts) {
        if (startsWith(city, v.c_str())) return "d'" + city;
    }
    return "de " + city;
}

// Walks the text by bytes and consumes either one listed accented letter or one single byte at
// each turn. In UTF-8 the six bytes of "Côté" become the four of "cote", so positions in the
// result do not line up with positions in the input.
std::string Names::stripName(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool folded = false;
        for (const auto& [accented, base] : accentFolds()) {
            // Compares the whole byte sequence of the accented letter, and the index then advances
            // by that same length. Advancing by one would leave half a letter in the output.
            if (text.compare(i, accented.size(), accented) == 0) {
                out += base;
                i += accented.size();
                folded = true;
                break;
            }
        }
        if (folded) continue;
        // Bytes outside A to Z pass through unchanged, so letters missing from the fold table stay
        // whole. The explicit range keeps the result independent of the locale.
        char c = text[i++];
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// Text without any ASCII letter or digit after folding gives an empty slug. Different names can
// share one, as "Côté" and "Cote" do, so uniqueness is up to the caller.
std::string Names::slug(const std::string& text) {
    std::string plain = stripName(text), out;
    for (char c : plain) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // A hyphen is added only after a kept character, so the slug cannot start with one and a
        // run of other characters gives a single hyphen. "L'Auberge du Quai" becomes
        // "l-auberge-du-quai", and the two UTF-8 bytes of "œ" give one hyphen, not two.
        if (keep) out += c;
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    // By now the single hyphen that trailing punctuation can leave has been removed, so "Aréna !"
    // gives "arena".
    return out;
}

}  // namespace valdoria::contentgen

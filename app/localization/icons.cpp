/*
 * Translates a sub-category code into the name of its picture frame by searching a fixed table
 * built at compile time. The table holds only views of string literals, so it needs no setup and
 * has no state that could change between calls. The single lookup hands the caller a string of its
 * own, or an empty result when the code has no icon.
 */
#include "app/localization/icons.h"

#include <utility>

namespace valdoria {

namespace {

// A code is a theme letter and two digits: 10 upward are the sub-categories of
// the theme; 98 (and x99) name the icon of a member association, v99 a second one.
// "q" codes are the food types of theme "r", "k" codes the kinds of event.
constexpr std::pair<std::string_view, std::string_view> kThematic[] = {
    {"wtd.all", "all"},
    {"a10", "fermeAgrotouristique"}, {"a11", "verger"}, {"a12", "boucherie"}, {"a13", "boulangerie"},
    {"a14", "chocolaterie"}, {"a15", "confiturerie"}, {"a16", "fromagerie"}, {"a17", "vignoble"},
    {"a18", "cidrerie"}, {"a19", "hydromellerie"}, {"a20", "microbrasserie"}, {"a21", "alcoolFins"},
    {"a22", "uPick"}, {"a98", "terroirSaveurs"},
    {"z10", "traversier"}, {"z11", "marina"}, {"z12", "bar"}, {"z14", "spa"},
    {"s10", "autoLocation"}, {"s11", "serviceSport"}, {"s12", "compagnieAvion"}, {"s13", "agenceVoyage"},
    {"s14", "serviceNavette"},
    {"n10", "karting"}, {"n11", "pecheSousGlace"}, {"n12", "skiAlpin"}, {"n13", "skiDeFond"},
    {"n14", "equitation"}, {"n15", "aventurePleinAir"}, {"n16", "glissoireHiver"}, {"n17", "golf"},
    {"n18", "parcAquatique"}, {"n19", "adventureGame"}, {"n20", "patinoire"}, {"n21", "hiking"},
    {"n22", "plage"}, {"n23", "parcNational"}, {"n25", "parcNational"}, {"n26", "reserveFaunique"},
    {"n28", "belvedere"},
    {"v10", "galerieArt"}, {"v11", "musee"}, {"v12", "observatoire"}, {"v13", "Jardin"}, {"v14", "zoo"},
    {"v15", "siteReligieux"}, {"v16", "cavernGrotte"}, {"v17", "croisiere"}, {"v18", "casino"},
    {"v19", "city"}, {"v20", "village"}, {"v98", "terroirSaveurs"}, {"v99", "kzfwo"},
    {"x99", "terroirSaveurs"},
    {"h10", "insolite"}, {"h11", "aubergeJeunesse"}, {"h12", "gite"}, {"h13", "aubergeJeunesse"},
    {"h14", "centreVacance"}, {"h15", "hotel"}, {"h16", "camping"}, {"h17", "centreVacance"},
    {"h18", "pourvoirie"}, {"h98", "terroirSaveurs"},
    {"q10", "africaine"}, {"q11", "ameriqueDuNord"}, {"q12", "autres"}, {"q13", "chinoise"},
    {"q14", "espagnole"}, {"q16", "francaise"}, {"q17", "fusion"}, {"q18", "Grecque"}, {"q19", "indienne"},
    {"q20", "italienne"}, {"q21", "japonaise"}, {"q22", "Maghreb"}, {"q23", "mediterraneene"},
    {"q24", "Mexique"}, {"q25", "portugaise"}, {"q26", "valdoriaoise"}, {"q30", "cabaneASucre"},
    {"q37", "thailandaise"}, {"q38", "vegetarienne"}, {"q39", "vietnamien"}, {"q98", "terroirSaveurs"},
    {"k10", "eventFestival2"}, {"k11", "eventSalonFoire"}, {"k12", "eventSports"}, {"k13", "eventExposition"},
    {"k14", "eventFreeAccess"}, {"k15", "eventFreeShow"}, {"k16", "eventPayShow"}, {"k17", "agrotourism"},
    {"k18", "eventDanse"}, {"k19", "eventFamilly"}, {"k20", "eventKids"}, {"k21", "eventMusic"},
    {"k22", "eventHumorShow"}, {"k23", "eventWestern"}, {"k24", "eventActivity"},
    {"m17", "rueCommercial"}, {"m18", "centreCommercial"}, {"m98", "terroirSaveurs"},
};

}  // namespace

// The match is exact and case-sensitive, on one code at a time: "n25" gives "parcNational", while
// "N25" or a list such as "n23,n25," gives nothing. Different codes may share a frame, as "n23"
// and "n25" do, so a frame name cannot be turned back into its code.
std::optional<std::string> Icons::getThematic(std::string_view code) {
    for (const auto& [key, frame] : kThematic) {
        // The scan stops at the first match, so if a code were entered twice the later entry would
        // never be reached. The explicit conversion is needed because a string_view does not turn
        // into a std::string by itself.
        if (key == code) return std::string(frame);
    }
    // Codes the numbering skips, such as "n24", end here, and so does an empty code. The caller
    // must test the result before using it.
    return std::nullopt;
}

}  // namespace valdoria

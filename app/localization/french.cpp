#include "app/localization/LanguageTable.h"

namespace valdoria {

const LanguageTable& frenchTable() {
    static const LanguageTable table = [] {
        LanguageTable t;
        t.code = "fr";
        t.monthTable = {"janvier", "février", "mars", "avril", "mai", "juin",
                        "juillet", "août", "sept.", "oct.", "nov.", "déc."};
        t.fullMonthTable = {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin",
                            "Juillet", "Août", "Septembre", "Octobre", "Novembre", "Décembre"};
        t.dayTable = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
        t.texts = {{"app.ok", "Ok"}, {"app.yes", "Oui"}, {"app.no", "Non"}};
        return t;
    }();
    return table;
}

}  // namespace valdoria

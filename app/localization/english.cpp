#include "app/localization/LanguageTable.h"

namespace valdoria {

const LanguageTable& englishTable() {
    static const LanguageTable table = [] {
        LanguageTable t;
        t.code = "en";
        t.monthTable = {"January", "February", "March", "April", "May", "June",
                        "July", "August", "Sept.", "Oct.", "Nov.", "Dec."};
        t.fullMonthTable = {"January", "February", "March", "April", "May", "June",
                            "July", "August", "September", "October", "November", "December"};
        t.dayTable = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        t.texts = {{"app.ok", "Ok"}, {"app.yes", "Yes"}, {"app.no", "No"}};
        return t;
    }();
    return table;
}

}  // namespace valdoria

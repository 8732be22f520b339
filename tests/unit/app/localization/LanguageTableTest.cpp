// The two language tables: every key the app looks up has a text in both
// languages, the calendar names are exact, each code label table holds exactly
// its codes in both languages, and the texts that the app's documents fix are
// word for word.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/localization/LanguageTable.h"

namespace {

using valdoria::LanguageTable;

// Any code other than "fr" gives the English table, so a misspelt code in a test would silently
// check English. The table is returned by reference and is not copied.
const LanguageTable& tableFor(const std::string& code) {
    return code == "fr" ? valdoria::frenchTable() : valdoria::englishTable();
}

// The tests that check both languages loop over this list. A further language would need an entry
// here and a branch in tableFor.
const std::vector<std::string> kLanguages = {"fr", "en"};

// The list of keys that the screens and services look up, kept beside the tables.
std::set<std::string> readKeyList() {
    // The path starts at the source folder given by a compile-time macro, so the working directory
    // of the test run does not matter. A file that cannot be opened gives an empty set and no
    // error, which is why the caller checks for emptiness first.
    std::ifstream in(std::string(VALDORIA_SOURCE_DIR) + "/app/localization/keys.txt");
    std::set<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines are skipped, and the set merges a key that is listed twice. The rest of the
        // line is taken as it stands, so a trailing space would become part of the key.
        if (!line.empty()) keys.insert(line);
    }
    return keys;
}

// Works for any map whose entries have a first member. The result is a set, so comparing it with
// the expected codes reports missing and surplus keys alike.
template <typename Map>
std::set<std::string> keysOf(const Map& map) {
    std::set<std::string> keys;
    for (const auto& entry : map) keys.insert(entry.first);
    return keys;
}

// Codes such as "e10" to "e34".
void addRange(std::set<std::string>& codes, const std::string& prefix, int first, int last) {
    // Both ends are included: "e" with 10 and 34 adds the 25 codes e10 to e34.
    for (int n = first; n <= last; ++n) codes.insert(prefix + std::to_string(n));
}

// The check runs in both directions. The loop finds listed keys that have no text or an empty one,
// and the comparison of the two sets finds texts whose key is not listed. Adding a text therefore
// means changing keys.txt and both tables together.
TEST(LanguageTableTest, EveryLookedUpKeyHasATextInBothLanguagesAndNoOtherKeyExists) {
    const std::set<std::string> keys = readKeyList();
    ASSERT_FALSE(keys.empty()) << "keys.txt could not be read";
    for (const auto& code : kLanguages) {
        const LanguageTable& table = tableFor(code);
        EXPECT_EQ(table.code, code);
        for (const auto& key : keys) {
            auto text = table.get(key);
            // This check ends the test on failure, because the next line reads the text and needs
            // it to be present.
            ASSERT_TRUE(text.has_value()) << code << " has no text for " << key;
            EXPECT_FALSE(text->empty()) << code << " has an empty text for " << key;
        }
        // A key of the table that is not in the list is a misspelt key that no
        // caller will ever find.
        EXPECT_EQ(keysOf(table.texts), keys) << code;
    }
    EXPECT_FALSE(valdoria::englishTable().get("app.noSuchKey").has_value());
}

// The two month lists differ in more than length. English shortens the names from September on,
// and the French short names are in lower case while the full ones are capitalised.
TEST(LanguageTableTest, MonthAndDayNames) {
    struct Case {
        std::string language;
        std::array<std::string, 12> months, fullMonths;
        std::array<std::string, 7> days;
    };
    const std::vector<Case> cases = {
        {"en",
         {"January", "February", "March", "April", "May", "June", "July", "August", "Sept.", "Oct.",
          "Nov.", "Dec."},
         {"January", "February", "March", "April", "May", "June", "July", "August", "September",
          "October", "November", "December"},
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
        {"fr",
         {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "sept.", "oct.",
          "nov.", "déc."},
         {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre",
          "Octobre", "Novembre", "Décembre"},
         {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"}},
    };
    for (const auto& c : cases) {
        const LanguageTable& table = tableFor(c.language);
        EXPECT_EQ(table.monthTable, c.months) << c.language;
        EXPECT_EQ(table.fullMonthTable, c.fullMonths) << c.language;
        for (int n = 1; n <= 7; ++n) {
            // Days are numbered from 1 but the expected array starts at 0, so day 1 is compared
            // with element 0, which is Sunday.
            EXPECT_EQ(table.getDay(n), c.days[static_cast<std::size_t>(n - 1)]) << c.language << " " << n;
        }
        for (int outside : {0, 8, -1}) {
            EXPECT_FALSE(table.getDay(outside).has_value()) << c.language << " " << outside;
        }
    }
}

// The expected codes are built from ranges, and the larger sets are counted first, so that a wrong
// range shows up as a wrong count before any table is compared. Most sets also hold one code
// without a number, such as "activity" or "payment".
TEST(LanguageTableTest, EachCodeLabelTableHoldsExactlyItsCodesInBothLanguages) {
    std::set<std::string> activities = {"activity"};
    addRange(activities, "e", 10, 34);
    addRange(activities, "h", 10, 20);
    addRange(activities, "sn", 10, 18);
    addRange(activities, "i", 10, 16);
    addRange(activities, "o", 10, 15);
    addRange(activities, "a", 10, 13);
    // The "a" codes are added in two parts because a14 does not exist.
    addRange(activities, "a", 15, 18);
    // The ranges give 25 + 11 + 9 + 7 + 6 + 4 + 4 = 66 codes, and the extra one is "activity".
    ASSERT_EQ(activities.size(), 66u + 1u);

    std::set<std::string> services = {"services"};
    addRange(services, "s", 10, 86);
    // The range s10 to s86 gives 77 codes, and the extra one is "services".
    ASSERT_EQ(services.size(), 77u + 1u);

    std::set<std::string> rentals = {"location"};
    addRange(rentals, "l", 10, 25);
    std::set<std::string> reservations = {"reservation"};
    addRange(reservations, "r", 10, 18);
    std::set<std::string> payments = {"payment"};
    addRange(payments, "p", 10, 15);
    // This set starts empty: unlike the sets above, the table has no entry without a number.
    std::set<std::string> uPick;
    addRange(uPick, "u", 10, 23);
    // A key here is a whole list of price codes in which each code is followed by a comma, the
    // last one too. Just these fifteen combinations have a label; they are mostly neighbouring
    // codes, with "p11,p13," as the one that skips a code.
    const std::set<std::string> prices = {
        "p10,", "p11,", "p12,", "p13,", "p14,", "p10,p11,", "p10,p11,p12,", "p10,p11,p12,p13,",
        "p11,p12,", "p11,p12,p13,", "p11,p12,p13,p14,", "p11,p13,", "p12,p13,", "p12,p13,p14,",
        "p13,p14,"};

    struct Case {
        const char* name;
        // A pointer to a member names a table without choosing a language, so one row of cases can
        // be applied to the English and the French object.
        const std::map<std::string, std::string> LanguageTable::*member;
        std::set<std::string> codes;
    };
    // A code has a meaning only within its own table: h10, h11 and h12 occur here among the
    // business hours and also among the activities.
    const std::vector<Case> cases = {
        {"activityTable", &LanguageTable::activityTable, activities},
        {"eBusinessHourTable", &LanguageTable::eBusinessHourTable, {"eBHour", "h10", "h11", "h12"}},
        {"eLocationTable", &LanguageTable::eLocationTable, rentals},
        {"eventReservationTable", &LanguageTable::eventReservationTable, reservations},
        {"paymentTable", &LanguageTable::paymentTable, payments},
        {"restoPriceTable", &LanguageTable::restoPriceTable, prices},
        {"serviceTable", &LanguageTable::serviceTable, services},
        {"uPickTable", &LanguageTable::uPickTable, uPick},
        {"audienceTable", &LanguageTable::audienceTable, {"1", "2", "3", "4"}},
        {"transportTypeTable", &LanguageTable::transportTypeTable, {"1", "2", "3"}},
        {"visitDayOrNightTable", &LanguageTable::visitDayOrNightTable, {"1", "2"}},
    };
    for (const auto& c : cases) {
        for (const auto& code : kLanguages) {
            const auto& labels = tableFor(code).*(c.member);
            // Comparing whole sets catches a code that was added to one language and forgotten in
            // the other.
            EXPECT_EQ(keysOf(labels), c.codes) << c.name << " " << code;
            for (const auto& [key, label] : labels) {
                EXPECT_FALSE(label.empty()) << c.name << " " << code << " " << key;
            }
        }
    }
    EXPECT_EQ(valdoria::englishTable().activityTable.count("a14"), 0u);
}

// The text search drops from its activity picker the entries whose English label
// ends in "within 10km"; both languages must mark the same six activities.
TEST(LanguageTableTest, TheNearbyActivitiesAreTheSameSixInBothLanguages) {
    const std::set<std::string> expected = {"e12", "e17", "e26", "h13", "h15", "o15"};
    struct Case {
        std::string language, ending;
    };
    for (const auto& c : std::vector<Case>{{"en", "within 10km"}, {"fr", "à moins de 10km"}}) {
        // The set is built afresh for each language from the labels alone, then compared with the
        // same expected codes.
        std::set<std::string> nearby;
        for (const auto& [code, label] : tableFor(c.language).activityTable) {
            // The length is checked first because the subtraction is unsigned. "Boat tour" has 9
            // bytes and "within 10km" has 11, so 9 - 11 would wrap to a huge position and compare
            // would throw. Lengths count bytes on both sides, so the two-byte "à" in the French
            // ending does no harm.
            if (label.size() >= c.ending.size() &&
                label.compare(label.size() - c.ending.size(), c.ending.size(), c.ending) == 0) {
                nearby.insert(code);
            }
        }
        EXPECT_EQ(nearby, expected) << c.language;
    }
    for (int n = 10; n <= 18; ++n) {
        const std::string code = "sn" + std::to_string(n);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the label begins with the prefix. The French prefix has a space before its
        // colon. A missing code makes at() throw, which fails the test.
        EXPECT_EQ(valdoria::englishTable().activityTable.at(code).rfind("Water sports: ", 0), 0u) << code;
        EXPECT_EQ(valdoria::frenchTable().activityTable.at(code).rfind("Sports nautiques : ", 0), 0u)
            << code;
    }
}

TEST(LanguageTableTest, FixedTextsAreWordForWord) {
    struct Case {
        const char* table;
        std::string key, english, french;
    };
    // The first field is the short name that lookUp below understands, not the name of a member.
    // Texts are compared byte for byte, so punctuation counts: the English support message uses
    // curly apostrophes, while other texts use straight ones.
    const std::vector<Case> cases = {
        {"texts", "app.ok", "Ok", "Ok"},
        {"texts", "app.search", "Search", "Recherche"},
        {"texts", "app.moreRecord", "More results", "Afficher plus de résultats"},
        {"texts", "app.remove", "Erase", "Effacer"},
        {"texts", "app.created", "Create", "Créer"},
        {"texts", "app.noToSee", "No attraction Do not miss", "Aucun attrait à ne pas manquer"},
        {"texts", "app.noGpsSignalThematic",
         "Your GPS device is not enabled or does not appear functional.\n\nWe recommend you to select a "
         "specific city or region.",
         "Le GPS de votre appareil n'est pas activé ou ne semble pas fonctionnel.\n\nNous vous "
         "conseillons de sélectionner une ville ou une région."},
        {"texts", "app.userFar",
         "You appear to be located outside of the territory covered by this App.\n\nWe recommend you to "
         "select a specific city or region.",
         "Vous semblez vous situer à l'extérieur du territoire de cette application.\n\nNous vous "
         "conseillons de sélectionner une ville ou une région."},
        {"texts", "app.customerSupport",
         "Thanks for contacting us. We’ll get back to you (if need be) as soon as possible",
         "Merci de nous avoir écrit. Nous vous répondrons (au besoin) dans les plus brefs délais"},
        {"texts", "app.mission", "BUILDING MEMORIES", "CRÉER DES SOUVENIRS"},
        {"texts", "app.Name", "VALDORIA", "VALDORIA"},
        {"activity", "activity", "Activities", "Activités"},
        {"activity", "e10", "Boat tour", "Croisière / excursion en bateau"},
        {"activity", "a18", "Cinéma / films", "Cinéma / films"},
        {"service", "s35", "Electricity - 30 Amps", "Électricité - 30 ampères"},
        {"service", "s86", "Taxes, gratuities and beverages not included",
         "Taxes, services et boissons non inclus"},
        {"businessHour", "eBHour", "Business Hours for accommodation", "Horaire d'accueil pour hébergement"},
        {"location", "l24", "Ready-to-camp", "Prêt-à-camper"},
        {"reservation", "r17", "Tickets sold on the event's Website",
         "Billets vendus sur le site Internet de l'événement"},
        {"payment", "p11", "MasterCard/Euro Card", "MasterCard/Euro Card"},
        {"price", "p11,p13,", "$$ - $$$$ (from 10 to $50)", "$$ - $$$$ (de 10 à 50$)"},
        {"uPick", "u18", "Blackberries", "Mûres"},
        {"transport", "3", "Walk", "À pied"},
    };
    // The search starts with the general texts, and a matching name redirects it to one of the
    // label tables: "location" with "l24" goes to eLocationTable and gives "Ready-to-camp". A name
    // that matches no line stays with the general texts, so a new table needs a line here.
    auto lookUp = [](const LanguageTable& table, const std::string& which,
                     const std::string& key) -> std::optional<std::string> {
        const std::map<std::string, std::string>* labels = &table.texts;
        if (which == "activity") labels = &table.activityTable;
        if (which == "service") labels = &table.serviceTable;
        if (which == "businessHour") labels = &table.eBusinessHourTable;
        if (which == "location") labels = &table.eLocationTable;
        if (which == "reservation") labels = &table.eventReservationTable;
        if (which == "payment") labels = &table.paymentTable;
        if (which == "price") labels = &table.restoPriceTable;
        if (which == "uPick") labels = &table.uPickTable;
        if (which == "transport") labels = &table.transportTypeTable;
        auto found = labels->find(key);
        // A missing key gives an empty optional, which never equals a string. The comparison then
        // fails for that case and the loop goes on to the next one.
        if (found == labels->end()) return std::nullopt;
        return found->second;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookUp(valdoria::englishTable(), c.table, c.key), c.english) << c.key;
        EXPECT_EQ(lookUp(valdoria::frenchTable(), c.table, c.key), c.french) << c.key;
    }
    // A price list is labelled only as a whole, final comma included.
    EXPECT_EQ(valdoria::englishTable().restoPriceTable.count("p10,p12,"), 0u);
    // The bare code has no label, although "p10," has one, so callers must keep the comma when
    // they look up a single price.
    EXPECT_EQ(valdoria::englishTable().restoPriceTable.count("p10"), 0u);
}

}  // namespace

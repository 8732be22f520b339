// The places of data.db: every theme letter, every sub-category, every code of the
// label tables, opening dates, prices, stars and contacts.
#include <map>

#include "tools/contentgen/BuildHelpers.h"
#include "tools/contentgen/CivilDate.h"
#include "tools/contentgen/Codes.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Names.h"

namespace valdoria::contentgen {

namespace {

// Place ids are numbers as text; they start high so that a short id never is a whole other id.
constexpr int kFirstPlaceId = 100001;
// Second themes that a place of a theme may also carry (a hotel with a restaurant...).
const std::map<char, std::string> kSecondThemes = {{'n', "hz"}, {'v', "m"}, {'a', "mr"}, {'r', "zh"},
                                                   {'h', "rn"}, {'m', "a"}, {'z', "r"},  {'s', "n"}};
// The chance that a place gets a second theme, whatever its first one is.
constexpr double kSecondThemeShare = 0.14;
// Comes on top of the places whose own sub-category is the member tile; those are members in any
// case.
constexpr double kMemberShare = 0.07;

// One cycler per label table. buildPlaces makes a single set and passes it by reference to every
// place, so the cyclers carry on from place to place and across themes instead of starting over.
struct LabelCyclers {
    CodeCycler activities, businessHours, locations, reservations, payments, services, uPick, restoPrices, mobility;
    explicit LabelCyclers(const LabelCodes& c)
        : activities(c.activities), businessHours(c.businessHours), locations(c.locations),
          reservations(c.reservations), payments(c.payments), services(c.services), uPick(c.uPick),
          restoPrices(c.restoPrices), mobility(c.mobility) {}
};

// One OpeningDates line: from, to, seven weekday flags (Monday first) and an optional hours part.
std::string openingLine(const std::string& from, const std::string& to, const std::string& flags,
                        const std::string& hours) {
    std::string line = from + "|" + to + "|" + flags;
    // Without hours the separator is left out too, so the line has three parts instead of four.
    if (!hours.empty()) line += "|" + hours;
    return line;
}

// Winter sports open from December to March: two lines, since a line cannot cross the new year.
bool isWinterSport(const std::string& code) {
    return code == "n11" || code == "n12" || code == "n13" || code == "n16" || code == "n20";
}

// Gives the seasons of a place within the one given year, lines separated by a newline. Only the
// place's main sub-category counts, not the codes added to it later.
std::string openingDates(char theme, const std::string& code, int year, Random& rng) {
    auto day = [year](int month, int d) { return CivilDate{year, month, d}.text(); };
    // Has to come before the switch: a place of theme 'n' would otherwise get one of the
    // warm-season calendars below.
    if (isWinterSport(code)) {
        return openingLine(day(1, 1), day(3, 31), "1111111", "0:9h-16h") + "\n" +
               openingLine(day(12, 1), day(12, 31), "1111111", "0:9h-16h");
    }
    switch (theme) {
        case 'h':
            return openingLine(day(1, 1), day(12, 31), "1111111", "");
        case 'r':
            return rng.chance(0.5) ? openingLine(day(1, 1), day(12, 31), "1111111", "0:11h-22h")
                                   : openingLine(day(1, 1), day(12, 31), "0111111", "0:11h30-21h,6:10h-23h,7:9h-14h");
        case 'n':
            if (rng.chance(0.5)) {
                return openingLine(day(6, 1), day(9, 7), "1111111", "0:9h-18h") + "\n" +
                       openingLine(day(12, 15), day(12, 31), "0000011", "0:8h30-16h");
            }
            return openingLine(day(5, 15), day(10, 15), "1111111", "0:8h-20h");
        case 'v':
            return rng.chance(0.6) ? openingLine(day(5, 1), day(10, 31), "0011111", "0:10h-17h")
                                   : openingLine(day(1, 1), day(12, 31), "0111110", "0:9h-17h,6:10h-16h");
        case 'a':
            // The flags "0000111" open Friday to Sunday. About four places in ten get a second
            // line, which carries on the day after the first one ends, at weekends and without
            // hours.
            return openingLine(day(6, 15), day(10, 31), "0000111", "0:9h-17h,7:10h-15h") +
                   (rng.chance(0.4) ? "\n" + openingLine(day(11, 1), day(12, 23), "0000011", "") : "");
        case 'm':
            return openingLine(day(1, 1), day(12, 31), "1111111", "0:9h30-21h");
        default:
            return rng.chance(0.5) ? openingLine(day(1, 1), day(12, 31), "1111100", "0:9h-17h")
                                   : openingLine(day(1, 1), day(12, 31), "1111111", "");
    }
}

std::string pictures(char theme, const std::string& baseUrl, Random& rng) {
    int count = rng.between(1, 3);
    std::string out;
    int first = rng.between(1, kPicturesPerTheme);
    for (int i = 0; i < count; ++i) {
        // Takes consecutive pictures from a random start, wrapping at the end of the theme's set,
        // so one place doesn't repeat a picture while the set holds at least three. The shift by
        // one is there because numbering starts at 1: in a set of five, a start of 4 and a count
        // of 3 give 4, 5, 1.
        int index = (first - 1 + i) % kPicturesPerTheme + 1;
        out += (out.empty() ? "" : ",") + baseUrl + "/" + kPicturesFolder + "/" + itemPictureName(theme, index);
    }
    return out;
}

// Draws a random sub-category of the theme, or returns an empty string when no theme has that
// letter.
std::string secondThemeCode(char letter, Random& rng) {
    for (const auto& t : placeThemes()) {
        if (t.letter != letter) continue;
        // Member-association tiles stay with the member places themselves.
        std::string code;
        // Draws again until the code isn't the member tile, so a theme must have at least one
        // other code, or this never ends.
        do code = rng.pick(t.codes);
        while (code == memberTileCode(letter));
        return code;
    }
    return "";
}

// Sets the member code by theme and makes sure that the place is also listed under the member
// tile. The tile may be there already, as the place's own sub-category, so it is appended only
// when missing.
void addMember(Item& place, char theme, const std::string& tile, Random& rng) {
    if (theme == 'v') place.member = "v99";
    else if (theme == 'a') place.member = rng.chance(0.5) ? "a98" : "x99";
    else if (theme == 'h') place.member = rng.chance(0.5) ? "h98" : "x99";
    else place.member = "x99";
    std::string& list = theme == 'r' ? place.eFood : place.eCat;
    if (list.find(tile) == std::string::npos) list += (list.empty() ? "" : ",") + tile;
}

// Reads eType and eCat, so it must run after the second theme, the extra sub-category and the
// member tile have been added.
void fillLabels(Item& p, char theme, LabelCyclers& labels, Random& rng) {
    bool outdoors = theme == 'n' || theme == 'v' || theme == 'a' || theme == 'h';
    // The chance is drawn only when the theme doesn't already decide. Changing such a condition
    // shifts the random numbers of every place that follows.
    if (outdoors || rng.chance(0.2)) p.eAct = labels.activities.list(rng, rng.between(1, 4));
    if ((theme == 'n' || theme == 'h') && rng.chance(0.6)) p.eLocation = labels.locations.list(rng, rng.between(1, 2));
    if (theme == 'a' && (p.eCat.find("a22") != std::string::npos || rng.chance(0.3))) {
        p.uPickUp = labels.uPick.list(rng, rng.between(1, 4));
    }
    if (theme != 'm' || rng.chance(0.3)) p.service = labels.services.list(rng, rng.between(1, 5));
    if (rng.chance(0.85)) p.paiment = labels.payments.list(rng, rng.between(1, 4));
    if ((theme == 'v' || theme == 'z' || theme == 'n') && rng.chance(0.3)) {
        p.resType = labels.reservations.list(rng, rng.between(1, 2));
    }
    if (theme == 'h') p.eBHour = labels.businessHours.list(rng, rng.between(1, 3));
    if (rng.chance(0.3)) p.rMob = labels.mobility.list(rng, rng.between(1, 2));
    // Looks at all the themes, not just the first: a place of theme 'h' whose second theme is 'r'
    // gets a price range too.
    if (p.eType.find('r') != std::string::npos) p.restoPrice = labels.restoPrices.next(rng);
    if (theme == 'h') {
        p.hStars = rng.between(1, 5);
        p.reservable = rng.chance(0.6) ? "1" : "0";
    }
}

}  // namespace

void buildPlaces(World& world, const Territory& territory, const WorldOptions& options) {
    // Forked from a generator made here from the seed, so what other builders draw doesn't change
    // the places.
    Random rng = Random(options.seed).fork("places");
    LabelCyclers labels(labelCodes());
    // The date must be one that parses. Only its year is used, and all opening dates fall within
    // it.
    int year = CivilDate::parse(options.date)->year;
    // Runs on across the themes, so ids are unique. A change in the number of places of one theme
    // renumbers all the themes after it.
    int nextId = kFirstPlaceId;
    for (const auto& theme : placeThemes()) {
        CodeCycler subCategories(theme.codes);
        int count = theme.placesAtScaleOne * options.scale;
        for (int i = 0; i < count; ++i) {
            Item p;
            p.id = std::to_string(nextId++);
            const std::string code = subCategories.next(rng);
            const City& city = pickCity(territory, rng);
            p.city = city.name;
            p.regId = city.regionId;
            p.position = nearCity(city, territory, rng);
            p.name = Names::place(code, city.name, rng);
            p.eType = std::string(1, theme.letter);
            // Codes of theme 'r' are kept in eFood, those of all other themes in eCat. Everything
            // that adds a code later has to make the same choice.
            if (theme.letter == 'r') p.eFood = code;
            else p.eCat = code;
            if (rng.chance(kSecondThemeShare)) {
                // Throws for a letter that isn't in the map, so a new theme needs an entry there.
                const std::string& seconds = kSecondThemes.at(theme.letter);
                char second = seconds[static_cast<std::size_t>(rng.between(0, static_cast<int>(seconds.size()) - 1))];
                p.eType += second;
                std::string extra = secondThemeCode(second, rng);
                std::string& list = second == 'r' ? p.eFood : p.eCat;
                // The list may still be empty here: a place of theme 'h' with second theme 'r' has
                // its first code in eCat and nothing in eFood, so no comma may be put in front.
                list += (list.empty() ? "" : ",") + extra;
            }
            // Adds another sub-category of the same theme. Theme 'r' must stay out of this: its
            // eCat can be empty, and the comma added below would then start the list.
            if (theme.letter != 'r' && theme.letter != 'n' && rng.chance(0.2)) {
                std::string extra = secondThemeCode(theme.letter, rng);
                if (p.eCat.find(extra) == std::string::npos) p.eCat += "," + extra;
            }
            const std::string tile = memberTileCode(theme.letter);
            // A theme without a member tile never gets members.
            if (!tile.empty() && (code == tile || rng.chance(kMemberShare))) addMember(p, theme.letter, tile, rng);
            fillLabels(p, theme.letter, labels, rng);
            p.address = Names::streetAddress(rng);
            if ((theme.letter == 'n' || theme.letter == 'v') && rng.chance(0.3)) p.place = "Pavillon d'accueil";
            p.zip = postalCode(rng);
            // From here on some fields are left out at random, so the content also holds places
            // with no text, dates, pictures or contacts.
            if (rng.chance(0.9)) p.info = Texts::placeInfo(theme.letter, p.name, city.name, rng);
            if (rng.chance(0.85)) p.openDate = openingDates(theme.letter, code, year, rng);
            if (rng.chance(0.85)) p.img = pictures(theme.letter, options.baseUrl, rng);
            // Mail and web address share this slug, so both match the place's name and city.
            std::string slug = Names::slug(p.name + " " + city.name);
            if (rng.chance(0.9)) p.phone = phoneNumber(rng);
            if (rng.chance(0.6)) p.email = mailAddress(slug);
            if (rng.chance(0.7)) p.web = webAddress(slug);
            // Moves the place away, so nothing may read it after this.
            world.places.push_back(std::move(p));
        }
    }
}

}  // namespace valdoria::contentgen

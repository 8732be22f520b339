// Everything beside places and events: regions, cities, members, circuits, practical
// information, help, ads, visitor origins, travel offers, new-features pages and the
// content settings row.
#include "tools/contentgen/BuildHelpers.h"
#include "tools/contentgen/CivilDate.h"
#include "tools/contentgen/Codes.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Names.h"

namespace valdoria::contentgen {

namespace {

// The content's own area: a user-assigned country code, so it is no real country's.
constexpr const char* kHomeCountry = "XV";
// Goes with kHomeCountry in the settings row and in some ads. An ad with the country but an empty
// province is not narrowed to this one.
constexpr const char* kHomeProvince = "VD";
constexpr int kCircuits = 12;

// Averages the corners of the ring. The last point is left out and the sum divided by size minus
// one, which suits a closed ring whose last point repeats the first: a square stored as five
// points is averaged over its four corners, and no corner weighs double. The ring needs at least
// two points, since with one the divisor is 0.
GeoPoint ringCentre(const Region& r) {
    double lat = 0, lon = 0;
    for (std::size_t i = 0; i + 1 < r.ring.size(); ++i) {
        lat += r.ring[i].lat;
        lon += r.ring[i].lon;
    }
    double n = static_cast<double>(r.ring.size() - 1);
    return {roundDegrees(lat / n), roundDegrees(lon / n)};
}

// Mail and web address both come from the same slug, so they agree with each other. Only the phone
// number draws from rng, so each call still moves the shared random stream on.
Contact contactFor(const std::string& id, const GeoPoint& at, const std::string& slug, Random& rng) {
    return {id, at, phoneNumber(rng), mailAddress(slug), webAddress(slug)};
}

// Makes one page for each region, in the territory's order, and copies the cities over unchanged.
// It has to run before buildAds, which aims an ad at the regId of the first page made here.
void buildRegions(World& world, const Territory& territory, Random& rng) {
    for (const auto& r : territory.regions) {
        RegionPage page;
        page.regId = r.id;
        page.title = {r.nameFr, r.nameEn};
        page.infoImg = r.key;
        page.info = Texts::regionInfo(r.nameFr, r.nameEn, rng);
        page.contact = contactFor("region-" + r.key, ringCentre(r), "tourisme-" + r.key, rng);
        world.regions.push_back(std::move(page));
    }
    world.cities = territory.cities;
}

void buildMembers(World& world, const Territory& territory, Random& rng) {
    struct Association {
        const char* code;
        const char* name;
        Bilingual info;
    };
    // The codes are those of memberCodes(), in the same order. A code added there needs an entry
    // here too, or places could carry a member code that has no member row.
    const Association associations[] = {
        {"x99", "Terroirs et Saveurs de Valdoria",
         {"Le réseau des producteurs, restaurateurs et hôteliers qui font découvrir les saveurs de la région.",
          "The network of growers, restaurants and inns that bring out the flavours of the region."}},
        {"v99", "Patrimoine vivant",
         {"Des maisons, moulins et manoirs ouverts au public par leurs propriétaires.",
          "Houses, mills and manors opened to the public by their owners."}},
        {"a98", "Fermes ouvertes de Valdoria",
         {"Les fermes qui accueillent les visiteurs pour leur faire goûter leurs produits.",
          "Farms that welcome visitors to taste what they grow."}},
        {"h98", "Gîtes du terroir",
         {"Des gîtes et auberges à la campagne, tenus par des familles de la région.",
          "Country inns and bed-and-breakfasts run by local families."}},
    };
    for (const auto& a : associations) {
        const City& city = pickCity(territory, rng);
        Member m{a.code, a.name, std::string(a.code) + ".png", a.info, {}};
        // The head office line is added to the member's own copy of the text, in both languages,
        // and names the city whose position the contact uses below.
        m.info.fr += "\nSiège social : " + city.name + ".";
        m.info.en += "\nHead office: " + city.name + ".";
        m.contact = contactFor("member-" + std::string(a.code), city.position, Names::slug(a.name), rng);
        world.members.push_back(std::move(m));
    }
}

// Builds a fixed number of circuits, whatever the scale. Many fields follow from the index i, so
// that each variant is sure to occur; the others are drawn from rng. The territory needs at least
// one city, because the city index is taken modulo their number.
void buildCircuits(World& world, const Territory& territory, const WorldOptions& options, Random& rng) {
    struct Theme {
        const char* fr;
        const char* en;
    };
    const Theme themes[] = {{"Les clochers", "Steeples"},         {"La route des fromages", "Cheese road"},
                            {"Au fil de l'eau", "Along the water"}, {"Les vieux moulins", "Old mills"},
                            {"Sentiers et belvédères", "Trails and lookouts"}, {"La route des vergers", "Orchard road"}};
    const Bilingual difficulties[] = {{"Facile", "Easy"}, {"Moyen", "Moderate"}, {"Difficile", "Hard"}};
    // Read without a check: buildContentWorld has already turned down a date that does not parse.
    const int year = CivilDate::parse(options.date)->year;
    for (int i = 0; i < kCircuits; ++i) {
        // Steps four cities at a time and wraps around, to spread the circuits over the list. With
        // 10 cities, i = 0, 1, 2, 3 gives the cities 0, 4, 8 and 2. The twelve circuits go through
        // the six themes twice.
        const City& city = territory.cities[static_cast<std::size_t>(i * 4 % territory.cities.size())];
        const Theme& t = themes[i % std::size(themes)];
        Circuit c;
        c.id = i + 1;
        // The slug is cut to eight characters first and loses its hyphens after that, so the city
        // part can end up shorter than eight. For the third circuit, a slug "havre-orvanne" is cut
        // to "havre-or" and gives "circuit3havreor". The number keeps two circuits from the same
        // city apart, and the picture name below is built on the result.
        c.downloadFull = "circuit" + std::to_string(i + 1) + Names::slug(city.name).substr(0, 8);
        std::erase(c.downloadFull, '-');
        c.versionDate = options.date;
        c.img = c.downloadFull + ".jpg";
        c.name = {std::string(t.fr) + " " + Names::ofCity(city.name), std::string(t.en) + " of " + city.name};
        // The text helper takes a single circuit name for both languages. The first call therefore
        // supplies the French text, and the second, made with the English name, replaces the
        // English half. Both calls take rng, so dropping one can change what is drawn for the rest
        // of the extras.
        c.info = Texts::circuitInfo(c.name.fr, city.name, rng);
        c.info.en = Texts::circuitInfo(c.name.en, city.name, rng).en;
        // Difficulty and transport type both follow i % 3, as does the summer season below, so
        // they move together: circuits 2, 5, 8 and 11 are all "Moyen", have transport type "2" and
        // are seasonal.
        c.difficulty = difficulties[i % 3];
        c.numPoi = rng.between(6, 14);
        int shortest = rng.between(1, 3);
        // Shortest and longest time in one text, separated by a comma. The second draw is added to
        // the first, so the longest is above the shortest: 2 with a further 2 gives "2,4".
        c.lenghtInTime = std::to_string(shortest) + "," + std::to_string(shortest + rng.between(1, 3));
        c.distance = std::to_string(rng.between(3, 60)) + "." + std::to_string(rng.between(0, 9));
        c.transportType = std::to_string(i % 3 + 1);
        // Gives "2" to the circuits with i = 4 and i = 9, that is ids 5 and 10, and "1" to the
        // others.
        c.visitDayOrNight = i % 5 == 4 ? "2" : "1";
        // A new cycler is made for each circuit, so its position in the list does not carry over
        // from one circuit to the next.
        c.audience = CodeCycler({"1", "2", "3", "4"}).list(rng, rng.between(1, 3));
        c.position = nearCity(city, territory, rng);
        c.city = city.name;
        if (i % 3 == 1) {  // a summer season; the others are open all year
            // The season lies in the year of the generation date, even when that date is already
            // past September. Circuits without a season keep both dates unset.
            c.bDate = CivilDate{year, 6, 1}.text();
            c.eDate = CivilDate{year, 9, 30}.text();
        }
        // Uses the circuit's own position, so this has to come after nearCity has set it. The
        // contact id is the bare circuit number, without a prefix like "region-" or "member-".
        c.contact = contactFor(std::to_string(c.id), c.position, Names::slug(c.name.fr), rng);
        world.circuits.push_back(std::move(c));
    }
}

// Fills the practical information and the help pages from fixed texts. The only random part is the
// phone number of the items with a contact, so the help pages are the same for each seed.
void buildInfo(World& world, Random& rng) {
    world.infoCategories = {
        {"1", {"Transports", "Getting around"}, "transport.png"},
        {"2", {"Santé et urgences", "Health and emergencies"}, "health.png"},
        {"3", {"Argent et taxes", "Money and taxes"}, "money.png"},
        {"4", {"Climat", "Weather"}, "weather.png"},
        {"5", {"Bureaux d'accueil", "Visitor centres"}, "info.png"},
        {"6", {"Jours fériés", "Public holidays"}, "calendar.png"},
    };
    // Adds one item under a category; cat has to be one of the ids listed above. The "more" text
    // alternates headings and bodies, separated by "|", with "\n" between the lines of a body:
    // "Tarifs|- Aller simple...|Bagages|- Deux valises..." holds two sections. An empty pair means
    // there is no such text.
    auto item = [&](const char* cat, Bilingual title, Bilingual info, Bilingual more, bool withContact) {
        InfoItem it{cat, std::move(title), std::move(info), std::move(more), std::nullopt};
        // The slug is read from it.title because title itself was moved from on the line above.
        // The contact has no position of its own, only the default one.
        if (withContact) it.contact = contactFor(std::string("info-") + cat, {}, "valdoria-" + Names::slug(it.title.fr), rng);
        world.infoItems.push_back(std::move(it));
    };
    item("1", {"Autocar régional", "Regional coach"},
         {"Des autocars relient les principales villes plusieurs fois par jour.", "Coaches link the main towns several times a day."},
         {"Tarifs|- Aller simple : 12 $\n- Aller-retour : 20 $|Bagages|- Deux valises par passager",
          "Fares|- One way: $12\n- Return: $20|Luggage|- Two suitcases per passenger"},
         true);
    item("1", {"Traversiers", "Ferries"},
         {"Les traversiers du Lac-Orvanne circulent de mai à octobre.", "The Lake Orvanne ferries run from May to October."},
         {"Horaires|- Départ toutes les heures de 7 h à 21 h", "Timetable|- Every hour from 7 a.m. to 9 p.m."}, false);
    item("1", {"Location de vélos", "Bike rental"},
         {"Plusieurs villages prêtent des vélos aux visiteurs.", "Several villages lend bikes to visitors."}, {}, false);
    item("2", {"Urgences", "Emergencies"},
         {"Composez le 911 pour toute urgence.\nLes hôpitaux régionaux sont ouverts jour et nuit.",
          "Dial 911 in any emergency.\nRegional hospitals are open day and night."},
         {"Numéros utiles|- Urgences : 911\n- Info-Santé : 811", "Useful numbers|- Emergencies: 911\n- Health line: 811"}, true);
    item("2", {"Pharmacies", "Pharmacies"},
         {"Chaque ville compte au moins une pharmacie.", "Every town has at least one pharmacy."}, {}, false);
    item("3", {"Taxes et pourboires", "Taxes and tips"},
         {"Les prix affichés n'incluent pas les taxes.\nLe pourboire d'usage est de 15 %.",
          "Displayed prices do not include taxes.\nA 15% tip is customary."},
         {"Taxes|- Taxe de vente : 14,975 %|Pourboires|- Restaurant : 15 %\n- Taxi : 10 %",
          "Taxes|- Sales tax: 14.975%|Tips|- Restaurant: 15%\n- Taxi: 10%"},
         false);
    item("4", {"Saisons", "Seasons"},
         {"Les étés sont chauds et les hivers enneigés.", "Summers are warm and winters snowy."},
         {"Températures moyennes|- Juillet : 26 °C\n- Janvier : -12 °C", "Average temperatures|- July: 26 °C\n- January: -12 °C"},
         false);
    item("4", {"Que porter ?", "What to wear?"},
         {"Prévoyez des couches chaudes même en été, les soirées sont fraîches.",
          "Bring warm layers even in summer: evenings are cool."},
         {}, false);
    item("5", {"Bureau d'accueil de Brumeval", "Brumeval visitor centre"},
         {"Cartes, brochures et conseils de voyage.", "Maps, brochures and travel advice."}, {}, true);
    item("5", {"Bureau d'accueil de Havre-Orvanne", "Havre-Orvanne visitor centre"},
         {"Ouvert tous les jours en été.", "Open every day in summer."}, {}, true);
    item("6", {"Jours fériés", "Public holidays"},
         {"La plupart des commerces ferment les jours fériés.", "Most shops close on public holidays."},
         {"Jours fériés|- 1er janvier\n- Fête de la Valdoria : 24 juin\n- 25 décembre",
          "Public holidays|- 1 January\n- Valdoria Day: 24 June\n- 25 December"},
         false);

    // Help items reuse the info item type with an empty category. Only the last one has a contact,
    // written out here instead of made by contactFor.
    world.helpItems = {
        {"", {"Choisir où chercher", "Choosing where to look"},
         {"Touchez la barre du haut pour chercher autour de vous, dans une région ou dans une ville.",
          "Touch the top bar to search around you, in a region or in a town."},
         {}, std::nullopt},
        {"", {"Mes favoris", "My favourites"},
         {"Le cœur d'une fiche ajoute l'attrait à vos coups de cœur.", "The heart on a page adds the attraction to your favourites."},
         {"Vos listes|- Coups de cœur\n- À ne pas manquer\n- Visités", "Your lists|- Favourites\n- Do not miss\n- Visited"},
         std::nullopt},
        {"", {"Planifier un voyage", "Planning a trip"},
         {"Ajoutez des attraits aux six moments de chaque journée de votre voyage.",
          "Add attractions to the six time slots of each day of your trip."},
         {}, std::nullopt},
        {"", {"Circuits guidés", "Guided circuits"},
         {"Téléchargez un circuit avant de partir : il fonctionne sans connexion.",
          "Download a circuit before you leave: it works offline."},
         {}, std::nullopt},
        {"", {"Nous joindre", "Contact us"},
         {"Écrivez-nous depuis le menu, section Support.", "Write to us from the menu, Support section."}, {},
         Contact{"help-contact", {}, "", "aide@valdoria.example", "https://www.valdoria.example/aide"}},
    };
}

// The caller passes the same World as both world and built: ads are appended through one and
// finished content is read through the other. Appending touches only world.ads, so references into
// places and events stay valid. At least two places, one event and one region must already be
// there.
void buildAds(World& world, const World& built, const WorldOptions& options) {
    const CivilDate date = *CivilDate::parse(options.date);
    // Ads that are meant to be running start 30 days before the generation date and end 180 days
    // after it, so the content can be used for months without being generated again.
    const std::string from = date.plusDays(-30).text(), to = date.plusDays(180).text();
    int id = 1;
    // Appends one ad and numbers it from 1 in call order; the picture names follow the number, so
    // adding a call in the middle renames the later pictures. The wide "_l" picture is set only on
    // request, which here means the home ads. poiType is 0 for a place, 1 for an event, and unset
    // when the ad leads to a web page.
    auto ad = [&](std::string target, std::string poiId, std::optional<int> poiType, std::string web,
                  std::optional<int> regId, std::string country, std::string province, std::string b, std::string e,
                  bool wide) {
        Ad a;
        a.id = id++;
        a.img = "ad" + std::to_string(a.id) + ".jpg";
        if (wide) a.imgL = "ad" + std::to_string(a.id) + "_l.jpg";
        a.target = std::move(target);
        a.poiId = std::move(poiId);
        a.poiType = poiType;
        a.web = std::move(web);
        a.regId = regId;
        a.countryCode = std::move(country);
        a.countryAdminCode = std::move(province);
        a.bDate = std::move(b);
        a.eDate = std::move(e);
        world.ads.push_back(std::move(a));
    };
    const std::string home = kHomeCountry, province = kHomeProvince;
    // Not yet running: the next home ad takes its place.
    ad("home", built.places[0].id, 0, "", std::nullopt, home, province, date.plusDays(1).text(), to, true);
    // The first ad that runs on the generation date for the home country. It has no province,
    // while the one before it, starting a day later, names both.
    ad("home", built.places[1].id, 0, "", std::nullopt, home, "", from, to, true);
    // The only ad for another country, and the only home ad that opens a web page instead of a
    // place.
    ad("home", "", std::nullopt, "https://www.valdoria.example/ete", std::nullopt, "FR", "", from, to, true);
    const char* targets[] = {"event", "sportsNature", "visitCultural", "agrotourism", "restaurant",
                             "hotel", "store",        "spa",           "services"};
    for (const char* target : targets) {
        // Compares as std::string, because == on two const char pointers would compare addresses
        // and not the text. The event ad uses the first event, which buildEvents sets from three
        // days before the generation date to four days after, so it leads to something still on.
        bool isEvent = std::string(target) == "event";
        // id is still the number of the ad about to be made. After three home ads the event takes
        // 4, so "sportsNature" is ad 5 and takes place 5 * 37 = 185, wrapped around if there are
        // fewer places.
        const Item& item = isEvent ? built.events[0] : built.places[static_cast<std::size_t>(id * 37) % built.places.size()];
        ad(target, item.id, isEvent ? 1 : 0, "", std::nullopt, home, "", from, to, false);
    }
    // Limited to one region; with a web page as fallback once its place is unset.
    ad("restaurant", "", std::nullopt, "https://www.valdoria.example/gourmand", built.regions.front().regId, home,
       province, from, to, false);
}

// An origin with an empty last field stands for a whole country, the others for one state or
// province of it. Nothing is random here.
void buildOrigins(World& world) {
    world.origins = {
        {{"France", "France"}, "FR", ""},
        {{"Belgique", "Belgium"}, "BE", ""},
        {{"Suisse", "Switzerland"}, "CH", ""},
        {{"Royaume-Uni", "United Kingdom"}, "GB", ""},
        {{"Allemagne", "Germany"}, "DE", ""},
        {{"États-Unis - New York", "United States - New York"}, "US", "NY"},
        {{"États-Unis - Vermont", "United States - Vermont"}, "US", "VT"},
        {{"Canada - Ontario", "Canada - Ontario"}, "CA", "ON"},
        {{"Canada - Québec", "Canada - Quebec"}, "CA", "QC"},
        {{"Japon", "Japan"}, "JP", ""},
    };
    // One offer per country code, so both United States origins share the "US" one; Germany,
    // Canada and Japan have none. Each offer has a wide "_l" picture and a plain one, named like
    // those of the ads.
    for (const char* code : {"FR", "BE", "CH", "US", "GB"}) {
        std::string lower = Names::stripName(code);
        world.travelOffers.push_back({code, "https://voyages.valdoria.example/offre-" + lower,
                                      "offer-" + lower + "_l.jpg", "offer-" + lower + ".jpg"});
    }
}

void buildFeatures(World& world) {
    world.features = {
        {"feature1", "featureIcon1",
         {"Découvrez les nouveaux circuits guidés de l'été.", "Discover this summer's new guided circuits."}},
        {"feature2", "featureIcon2",
         {"Planifiez chaque journée de votre voyage, du matin jusqu'au coucher.",
          "Plan every day of your trip, from morning to bedtime."}},
        {"feature3", "featureIcon3",
         {"Créez votre compte pour sauvegarder vos listes et vos voyages.",
          "Create your account to back up your lists and trips."}},
    };
}

// The country and province are the same constants that the home ads use, so the two stay in step.
// "{lang}" is stored as written in both reservation addresses; nothing here fills it in.
void buildSettings(World& world) {
    ContentSettingsRow& s = world.settings;
    s.countryCode = kHomeCountry;
    s.countryAdminCode = kHomeProvince;
    s.countryName = {"Valdoria", "Valdoria"};
    s.facebookSharePoi = {"Un coup de cœur découvert avec le Guide de la Valdoria.",
                          "A favourite found with the Valdoria Guide."};
    s.twitterSharePoi = {"#Valdoria", "#Valdoria"};
    s.hotelReservationTargetUrl = "https://reservation.valdoria.example/sejour?lang={lang}";
    s.hotelReservationDefaultUrl = "https://reservation.valdoria.example/?lang={lang}";
}

}  // namespace

// Runs on its own random stream, so more draws here leave the events as they were. Within it the
// order counts: regions, members, circuits and info share one rng, and an extra draw in one shifts
// those after it. buildAds comes after buildRegions because it reads a region.
void buildExtras(World& world, const Territory& territory, const WorldOptions& options) {
    Random rng = Random(options.seed).fork("extras");
    buildRegions(world, territory, rng);
    buildMembers(world, territory, rng);
    buildCircuits(world, territory, options, rng);
    buildInfo(world, rng);
    buildAds(world, world, options);
    buildOrigins(world);
    buildFeatures(world);
    buildSettings(world);
}

// Places and events come before the extras, since the ads point at places[0], places[1] and
// events[0]. The result depends only on the territory and the options.
World buildWorld(const Territory& territory, const WorldOptions& options) {
    World world;
    world.seed = options.seed;
    buildPlaces(world, territory, options);
    buildEvents(world, territory, options);
    buildExtras(world, territory, options);
    // Lists the names of the pictures to draw, not the pictures. Numbers start at 1, as in the
    // picture addresses that buildEvents writes, and go up to kPicturesPerTheme, so what an event
    // refers to is in the list.
    for (const auto& theme : placeThemes()) {
        for (int i = 1; i <= kPicturesPerTheme; ++i) world.itemPictures.push_back(itemPictureName(theme.letter, i));
    }
    // Events are not one of the place themes, so their letter needs a loop of its own. With eight
    // themes and six pictures each, this brings the list to 54 names.
    for (int i = 1; i <= kPicturesPerTheme; ++i) world.itemPictures.push_back(itemPictureName('k', i));
    return world;
}

}  // namespace valdoria::contentgen

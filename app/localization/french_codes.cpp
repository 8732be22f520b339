/*
 * Fills the French label tables that turn the short codes stored with the content into text for
 * the screen. One public function takes a language table and assigns its code tables one after
 * another, handing the two longest lists to local helpers. A code has a meaning only inside its
 * own table: "h10" is snowshoeing among the activities but reception hours among the business
 * hours, so a lookup must first pick the right table. Nothing is read back and no step depends on
 * an earlier one, so the order of the assignments is free.
 */
#include "app/localization/tableParts.h"

namespace valdoria {

namespace {

// Activities of a place (content column eAct). Six labels end in "à moins de
// 10km", the same six as in English: the text search leaves those out of its
// activity picker.
void addActivities(std::map<std::string, std::string>& activities) {
    // Assigning the list replaces whatever the map held, so entries added before this call are
    // lost. The "activity" entry is the title of the group, not a code; code that walks the map
    // meets it too, between "a18" and "e10", because the keys are sorted as text and digits come
    // before letters. A key typed twice compiles without an error and only one of its labels
    // survives. The numbers may have gaps: "a14" has no entry, so a lookup must cope with a
    // missing code.
    activities = {
        {"activity", "Activités"},
        // Outdoor and summer activities.
        {"e10", "Croisière / excursion en bateau"},
        {"e11", "Cyclisme"},
        {"e12", "Cyclisme à moins de 10km"},
        {"e13", "Vélo de montagne"},
        {"e14", "Randonnée pédestre"},
        {"e15", "Équitation"},
        {"e16", "Golf"},
        {"e17", "Golf à moins de 10km"},
        {"e18", "Pêche"},
        {"e19", "Chasse"},
        {"e20", "Escalade"},
        {"e21", "Tyrolienne et parcours dans les arbres"},
        {"e22", "Parapente"},
        {"e23", "Montgolfière"},
        {"e24", "Baignade"},
        {"e25", "Plage"},
        {"e26", "Plage à moins de 10km"},
        {"e27", "Minigolf"},
        {"e28", "Tennis"},
        {"e29", "Aire de pique-nique"},
        {"e30", "Cueillette de petits fruits"},
        {"e31", "Sentiers de quad / VTT"},
        {"e32", "Karting"},
        {"e33", "Paintball"},
        {"e34", "Géocache"},
        // Winter activities.
        {"h10", "Raquette"},
        {"h11", "Ski de fond"},
        {"h12", "Ski alpin / planche à neige"},
        {"h13", "Ski alpin à moins de 10km"},
        {"h14", "Motoneige"},
        {"h15", "Ski de fond à moins de 10km"},
        {"h16", "Pêche blanche"},
        {"h17", "Traîneau à chiens"},
        {"h18", "Patin"},
        {"h19", "Glissade sur chambre à air"},
        {"h20", "Promenade en traîneau"},
        // Water sports.
        {"sn10", "Sports nautiques : Canot"},
        {"sn11", "Sports nautiques : Kayak"},
        {"sn12", "Sports nautiques : Rafting"},
        {"sn13", "Sports nautiques : Voile"},
        {"sn14", "Sports nautiques : Planche à voile"},
        {"sn15", "Sports nautiques : Planche à pagaie"},
        {"sn16", "Sports nautiques : Ski nautique"},
        {"sn17", "Sports nautiques : Plongée sous-marine"},
        {"sn18", "Sports nautiques : Pédalo"},
        // Interpretation and observation.
        {"i10", "Visite guidée"},
        {"i11", "Visite autoguidée"},
        {"i12", "Centre d'interprétation"},
        {"i13", "Observation des oiseaux"},
        {"i14", "Observation des baleines"},
        {"i15", "Observation de la faune"},
        {"i16", "Observation des étoiles"},
        // Facilities on site.
        {"o10", "Restaurant sur place"},
        {"o11", "Casse-croûte"},
        {"o12", "Tables de pique-nique"},
        {"o13", "Terrain de jeux pour enfants"},
        {"o14", "Piscine"},
        {"o15", "Théâtre d'été à moins de 10km"},
        // Entertainment and programmes of activities.
        {"a10", "Spectacles"},
        {"a11", "Ateliers"},
        {"a12", "Dégustations"},
        {"a13", "Activités pour enfants"},
        {"a15", "Expositions"},
        {"a16", "Concerts"},
        {"a17", "Soirées thématiques"},
        {"a18", "Cinéma / films"},
    };
}

// Services of a place (content column service).
void addServices(std::map<std::string, std::string>& services) {
    // The whole map is replaced here as well, and "services" is the title entry, sorted after
    // "s86". Numbers say nothing about rank: "s35", "s36" and "s37" stand for 30, 15 and 50
    // amperes, so a list in code order shows them in that order. A label can also occur in another
    // table under another code, as "Restaurant sur place" does for "s24" here and "o10" among the
    // activities. Compare codes within one table, not texts.
    services = {
        {"services", "Services"},
        {"s10", "Absence d'eau potable"},
        {"s11", "Eau potable"},
        {"s12", "Climatisation"},
        {"s13", "Animaux acceptés"},
        {"s14", "Animaux non acceptés"},
        {"s15", "Accès Internet"},
        {"s16", "Accès Internet : sans fil payant"},
        {"s17", "Accès Internet : sans fil gratuit"},
        {"s18", "Accès Internet : ordinateur disponible"},
        {"s19", "Stationnement gratuit"},
        {"s20", "Stationnement payant"},
        {"s21", "Stationnement pour autobus"},
        {"s22", "Borne de recharge pour véhicules électriques"},
        {"s23", "Établissement non-fumeur"},
        {"s24", "Restaurant sur place"},
        {"s25", "Bar sur place"},
        {"s26", "Petit-déjeuner inclus"},
        {"s27", "Service aux chambres"},
        {"s28", "Cuisinette"},
        {"s29", "Buanderie"},
        {"s30", "Piscine intérieure"},
        {"s31", "Piscine extérieure"},
        {"s32", "Spa / bain tourbillon"},
        {"s33", "Sauna"},
        {"s34", "Salle d'exercice"},
        {"s35", "Électricité - 30 ampères"},
        {"s36", "Électricité - 15 ampères"},
        {"s37", "Électricité - 50 ampères"},
        {"s38", "Raccordement à l'eau"},
        {"s39", "Raccordement aux égouts"},
        {"s40", "Station de vidange"},
        {"s41", "Douches"},
        {"s42", "Toilettes"},
        {"s43", "Vente de bois de chauffage"},
        {"s44", "Foyers extérieurs"},
        {"s45", "Dépanneur"},
        {"s46", "Boutique de souvenirs"},
        {"s47", "Vente de glace"},
        {"s48", "Vente de propane"},
        {"s49", "Terrain de jeux"},
        {"s50", "Salle de jeux"},
        {"s51", "Salles de réunion"},
        {"s52", "Centre d'affaires"},
        {"s53", "Service de garde"},
        {"s54", "Lits de bébé disponibles"},
        {"s55", "Accès en fauteuil roulant"},
        {"s56", "Ascenseur"},
        {"s57", "Service de navette"},
        {"s58", "Visites guidées offertes"},
        {"s59", "Remisage d'équipement"},
        {"s60", "Accès skis aux pieds"},
        {"s61", "Remisage de vélos"},
        {"s62", "Rampe de mise à l'eau"},
        {"s63", "Quai"},
        {"s64", "Poste de nettoyage de poisson"},
        {"s65", "Aire de pique-nique"},
        {"s66", "Barbecue"},
        {"s67", "Téléviseur"},
        {"s68", "Téléphone dans la chambre"},
        {"s69", "Coffret de sûreté"},
        {"s70", "Bureau de change"},
        {"s71", "Guichet automatique"},
        {"s72", "Information touristique"},
        {"s73", "Ouvert à l'année"},
        {"s74", "Ouvert en saison"},
        {"s75", "Réservation requise"},
        {"s76", "Tarifs de groupe"},
        {"s77", "Tarifs familiaux"},
        {"s78", "Entrée gratuite"},
        {"s79", "Mets pour emporter"},
        {"s80", "Livraison"},
        {"s81", "Terrasse"},
        {"s82", "Apportez votre vin"},
        {"s83", "Menu végétarien"},
        {"s84", "Menu pour enfants"},
        {"s85", "Taxes incluses"},
        {"s86", "Taxes, services et boissons non inclus"},
    };
}

}  // namespace

// Each table is assigned as a whole, so a second call gives the same result instead of doubling
// entries. The restaurant prices work unlike the others: the complete stored string is the key,
// not one code at a time. "p11,p12," finds "$$ - $$$ (de 10 à 29$)", while "p12,p11," or "p11,p12"
// without the last comma finds nothing. A new combination of price brackets therefore needs an
// entry of its own, in ascending order and with the closing comma.
void addFrenchCodeTables(LanguageTable& table) {
    addActivities(table.activityTable);
    addServices(table.serviceTable);
    // The title key "eBHour" sorts before the codes here, since "e" comes before "h", whereas
    // "services" comes after its codes. Code that needs the title should ask for it by key and not
    // rely on its position.
    table.eBusinessHourTable = {
        {"eBHour", "Horaire d'accueil pour hébergement"},
        {"h10", "Heures de réception"},
        {"h11", "Heure minimale d'enregistrement"},
        {"h12", "Heure maximale de sortie"},
    };
    // These are things for hire, kept apart from the activities even where the subject is the
    // same: "l12" is the rental of canoes, while "sn10" in the activity table is canoeing itself.
    // The title is under "location".
    table.eLocationTable = {
        {"location", "Service de location"},
        {"l10", "Location d'autres équipements sportifs"},
        {"l11", "Location de cabanes à pêche"},
        {"l12", "Location de canots"},
        {"l13", "Location de kayaks"},
        {"l14", "Location de literie"},
        {"l15", "Location de moteurs"},
        {"l16", "Location de motoneiges"},
        {"l17", "Location de planches à neige"},
        {"l18", "Location de quad / VTT"},
        {"l19", "Location de raquettes"},
        {"l20", "Location de skis alpins"},
        {"l21", "Location de skis de fond"},
        {"l22", "Location de vélos"},
        {"l23", "Location d'embarcations"},
        {"l24", "Prêt-à-camper"},
        {"l25", "Location d'équipements de pêche"},
    };
    // The title is under "reservation". The codes "r10" to "r18" name ways of buying tickets for
    // an event; the letter "r" is not tied to this table, as it also serves as a theme value in
    // the map filter.
    table.eventReservationTable = {
        {"reservation", "Réservations"},
        {"r10", "Autres modes de vente de billets"},
        {"r11", "Billets vendus par le réseau Admission"},
        {"r12", "Billets vendus par le réseau Billetech"},
        {"r13", "Billets vendus par le réseau Ovation"},
        {"r14", "Billets vendus par le réseau Réservatech"},
        {"r15", "Billets vendus par le réseau Ticketpro"},
        {"r16", "Billets vendus par téléphone auprès de l'événement"},
        {"r17", "Billets vendus sur le site Internet de l'événement"},
        {"r18", "Billets vendus sur place"},
    };
    // Payment codes share their spelling with the price brackets of the next table: "p10" here is
    // Visa, while "p10," with its comma is the cheapest restaurant bracket there. A payment code
    // must be looked up without a comma, a price list with it. The title is under "payment".
    table.paymentTable = {
        {"payment", "Modes de paiement"},
        {"p10", "Visa"},
        {"p11", "MasterCard/Euro Card"},
        {"p12", "Discover"},
        {"p13", "Carte de débit"},
        {"p14", "American Express"},
        {"p15", "enRoute"},
    };
    // Keyed by the whole comma-terminated price list of a restaurant.
    table.restoPriceTable = {
        {"p10,", "$ (Moins de 10$)"},
        {"p11,", "$$ (10 à 19$)"},
        {"p12,", "$$$ (20 à 29$)"},
        {"p13,", "$$$$ (30 à 50$)"},
        {"p14,", "$$$$$ (Plus de 50$)"},
        {"p10,p11,", "$ - $$ (moins de 10 à 19$)"},
        {"p10,p11,p12,", "$ - $$$ (moins de 10 à 29$)"},
        {"p10,p11,p12,p13,", "$ - $$$$ (moins de 10 à 50$)"},
        {"p11,p12,", "$$ - $$$ (de 10 à 29$)"},
        {"p11,p12,p13,", "$$ - $$$$ (de 10 à 50$)"},
        {"p11,p12,p13,p14,", "$$ - $$$$$ (de 10 à plus de 50$)"},
        {"p11,p13,", "$$ - $$$$ (de 10 à 50$)"},
        {"p12,p13,", "$$$ - $$$$ (de 20 à 50$)"},
        {"p12,p13,p14,", "$$$ - $$$$$ (de 20 à plus de 50$)"},
        {"p13,p14,", "$$$$ - $$$$$ (de 30 à plus de 50$)"},
    };
    // Fruits and vegetables to pick. Unlike the tables above that carry a heading, this one has no
    // title entry, so each of its entries is a real choice.
    table.uPickTable = {
        {"u10", "Bleuets"},    {"u11", "Cassis"},     {"u12", "Cerises"},
        {"u13", "Citrouilles"}, {"u14", "Courges"},   {"u15", "Fraises"},
        {"u16", "Framboises"}, {"u17", "Groseilles"}, {"u18", "Mûres"},
        {"u19", "Poires"},     {"u20", "Pommes"},     {"u21", "Potirons"},
        {"u22", "Prunes"},     {"u23", "Raisins"},
    };
    // The last three tables use bare digits as keys, and the same digit means something else in
    // each: "1" is a family here, a car in the transport table and daytime in the visit table. The
    // keys are text, so a number must be turned into a string before the lookup. There is no title
    // entry in any of the three.
    table.audienceTable = {{"1", "Famille"}, {"2", "Couple"}, {"3", "Amis"}, {"4", "Affaires"}};
    table.transportTypeTable = {{"1", "Auto"}, {"2", "Vélo"}, {"3", "À pied"}};
    table.visitDayOrNightTable = {{"1", "De jour"}, {"2", "De nuit"}};
}

}  // namespace valdoria

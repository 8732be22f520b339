/*
 * Fills the tables that turn short codes, such as e10 or s13, into English labels.
 * addEnglishCodeTables is the way in: it hands two of the table's maps to helpers and assigns the
 * other members itself. Each table is assigned as a whole, so earlier contents are dropped and a
 * second call gives the same result. A code has a meaning only within its own table: h10 is
 * "Snowshoeing" among the activities and "Reception hours" among the business hours.
 */
#include "app/localization/tableParts.h"

namespace valdoria {

namespace {

// Activities of a place (content column eAct). Six labels end in "within 10km":
// the text search leaves exactly those out of its activity picker, so no other
// label may end that way.
void addActivities(std::map<std::string, std::string>& activities) {
    // The six labels with that ending are e12, e17, e26, h13, h15 and o15; rewriting it, even as
    // "10 km", would break the match. The key "activity" is no activity code but holds the title
    // of the table. A std::map is sorted by key, so a walk meets that title between a18 and e10,
    // and code that lists the activities has to pass over it.
    activities = {
        {"activity", "Activities"},
        // Outdoor and summer activities.
        {"e10", "Boat tour"},
        {"e11", "Cycling"},
        {"e12", "Cycling within 10km"},
        {"e13", "Mountain biking"},
        {"e14", "Hiking"},
        {"e15", "Horseback riding"},
        {"e16", "Golf"},
        {"e17", "Golf within 10km"},
        {"e18", "Fishing"},
        {"e19", "Hunting"},
        {"e20", "Rock climbing"},
        {"e21", "Zip line and treetop adventure"},
        {"e22", "Paragliding"},
        {"e23", "Hot-air ballooning"},
        {"e24", "Swimming"},
        {"e25", "Beach"},
        {"e26", "Beach within 10km"},
        {"e27", "Mini-golf"},
        {"e28", "Tennis"},
        {"e29", "Picnic area"},
        {"e30", "Berry picking"},
        {"e31", "Quad / ATV trails"},
        {"e32", "Karting"},
        {"e33", "Paintball"},
        {"e34", "Geocaching"},
        // Winter activities.
        {"h10", "Snowshoeing"},
        {"h11", "Cross-country skiing"},
        {"h12", "Downhill skiing / snowboarding"},
        {"h13", "Downhill skiing within 10km"},
        {"h14", "Snowmobiling"},
        {"h15", "Cross-country skiing within 10km"},
        {"h16", "Ice fishing"},
        {"h17", "Dog sledding"},
        {"h18", "Ice skating"},
        {"h19", "Snow tubing"},
        {"h20", "Sleigh rides"},
        // Water sports.
        {"sn10", "Water sports: Canoeing"},
        {"sn11", "Water sports: Kayaking"},
        {"sn12", "Water sports: Rafting"},
        {"sn13", "Water sports: Sailing"},
        {"sn14", "Water sports: Windsurfing"},
        {"sn15", "Water sports: Stand-up paddling"},
        {"sn16", "Water sports: Water skiing"},
        {"sn17", "Water sports: Scuba diving"},
        {"sn18", "Water sports: Pedal boating"},
        // Interpretation and observation.
        {"i10", "Guided tour"},
        {"i11", "Self-guided tour"},
        {"i12", "Interpretation centre"},
        {"i13", "Bird watching"},
        {"i14", "Whale watching"},
        {"i15", "Wildlife observation"},
        {"i16", "Stargazing"},
        // Facilities on site.
        {"o10", "Restaurant on site"},
        {"o11", "Snack bar"},
        {"o12", "Picnic tables"},
        {"o13", "Children's playground"},
        {"o14", "Swimming pool"},
        {"o15", "Summer theatre within 10km"},
        // Entertainment and programmes of activities.
        {"a10", "Shows"},
        {"a11", "Workshops"},
        {"a12", "Tastings"},
        {"a13", "Activities for children"},
        {"a15", "Exhibitions"},
        {"a16", "Concerts"},
        {"a17", "Theme evenings"},
        {"a18", "Cinéma / films"},
    };
}

// Services of a place (content column service).
void addServices(std::map<std::string, std::string>& services) {
    // The title under "services" sorts after s86, because digits come before letters in ASCII.
    // Water sports have codes such as sn10 and belong to the activities, so the first letter alone
    // does not tell a service from an activity. s13 and s14 state opposite rules on pets; a place
    // with neither code says nothing about them.
    services = {
        {"services", "Services"},
        {"s10", "No drinking water"},
        {"s11", "Drinking water"},
        {"s12", "Air conditioning"},
        {"s13", "Pets allowed"},
        {"s14", "Pets not allowed"},
        {"s15", "Internet access"},
        {"s16", "Internet access: paid wireless"},
        {"s17", "Internet access: free wireless"},
        {"s18", "Internet access: computer available"},
        {"s19", "Free parking"},
        {"s20", "Paid parking"},
        {"s21", "Bus parking"},
        {"s22", "Electric vehicle charging station"},
        {"s23", "Non-smoking establishment"},
        {"s24", "Restaurant on site"},
        {"s25", "Bar on site"},
        {"s26", "Breakfast included"},
        {"s27", "Room service"},
        {"s28", "Kitchenette"},
        {"s29", "Laundry"},
        {"s30", "Indoor pool"},
        {"s31", "Outdoor pool"},
        {"s32", "Spa / hot tub"},
        {"s33", "Sauna"},
        {"s34", "Fitness room"},
        {"s35", "Electricity - 30 Amps"},
        {"s36", "Electricity - 15 Amps"},
        {"s37", "Electricity - 50 Amps"},
        {"s38", "Water hookup"},
        {"s39", "Sewer hookup"},
        {"s40", "Dumping station"},
        {"s41", "Showers"},
        {"s42", "Toilets"},
        {"s43", "Firewood for sale"},
        {"s44", "Fire pits"},
        {"s45", "Convenience store"},
        {"s46", "Gift shop"},
        {"s47", "Ice for sale"},
        {"s48", "Propane for sale"},
        {"s49", "Playground"},
        {"s50", "Games room"},
        {"s51", "Meeting rooms"},
        {"s52", "Business centre"},
        {"s53", "Childcare"},
        {"s54", "Cribs available"},
        {"s55", "Wheelchair access"},
        {"s56", "Elevator"},
        {"s57", "Shuttle service"},
        {"s58", "Guided tours offered"},
        {"s59", "Equipment storage"},
        {"s60", "Ski-in / ski-out"},
        {"s61", "Bicycle storage"},
        {"s62", "Boat launch"},
        {"s63", "Dock"},
        {"s64", "Fish cleaning station"},
        {"s65", "Picnic area"},
        {"s66", "Barbecue"},
        {"s67", "Television"},
        {"s68", "Telephone in the room"},
        {"s69", "Safe"},
        {"s70", "Currency exchange"},
        {"s71", "Cash machine"},
        {"s72", "Tourist information"},
        {"s73", "Open all year"},
        {"s74", "Open in season"},
        {"s75", "Reservation required"},
        {"s76", "Group rates"},
        {"s77", "Family rates"},
        {"s78", "Free admission"},
        {"s79", "Take-out"},
        {"s80", "Delivery"},
        {"s81", "Terrace"},
        {"s82", "Bring your own wine"},
        {"s83", "Vegetarian menu"},
        {"s84", "Children's menu"},
        {"s85", "Taxes included"},
        {"s86", "Taxes, gratuities and beverages not included"},
    };
}

}  // namespace

// Overwrites eleven members of the given table and leaves its language code, calendar names and
// texts as they are, so it does not depend on those being set first. Six of the tables also hold
// their own title under a word key, such as "payment", beside the numbered codes.
void addEnglishCodeTables(LanguageTable& table) {
    addActivities(table.activityTable);
    addServices(table.serviceTable);
    // The title is under "eBHour". The three codes reuse h10 to h12 from the winter activities
    // with other meanings, so the two tables cannot be merged, nor a code looked up without
    // knowing its column.
    table.eBusinessHourTable = {
        {"eBHour", "Business Hours for accommodation"},
        {"h10", "Reception hours"},
        {"h11", "Check-in time"},
        {"h12", "Check-out time"},
    };
    // These are rentals, not places; "location" is the French word for a rental. l10 is the
    // general "Other sports equipment rental", yet it has the lowest code, so a list in code order
    // shows it before the specific ones.
    table.eLocationTable = {
        {"location", "Rental services"},
        {"l10", "Other sports equipment rental"},
        {"l11", "Fishing cabins rental"},
        {"l12", "Canoe rental"},
        {"l13", "Kayak rental"},
        {"l14", "Bedding rental"},
        {"l15", "Motors rental"},
        {"l16", "Snowmobile rental"},
        {"l17", "Snowboard rental"},
        {"l18", "Quad / ATV rental"},
        {"l19", "Snowshoe rental"},
        {"l20", "Downhill skis rental"},
        {"l21", "Cross-country skis"},
        {"l22", "Bike rental"},
        {"l23", "Boat rental"},
        {"l24", "Ready-to-camp"},
        {"l25", "Fishing equipment rental"},
    };
    // r11 to r15 each name a ticket network, r16 to r18 are sales by the event itself, by phone,
    // website or on site, and r10 covers the remaining means.
    table.eventReservationTable = {
        {"reservation", "Reservations"},
        {"r10", "Tickets sold by other means"},
        {"r11", "Tickets sold through the Admission Network"},
        {"r12", "Tickets sold through the Billetech Network"},
        {"r13", "Tickets sold through the Ovation Network"},
        {"r14", "Tickets sold through the Réservatech Network"},
        {"r15", "Tickets sold through the Ticketpro Network"},
        {"r16", "Tickets sold by phone through the event"},
        {"r17", "Tickets sold on the event's Website"},
        {"r18", "Tickets sold on site"},
    };
    // A payment code is looked up alone, as "p10". The restaurant prices further down use the same
    // codes with a comma, and there "p10," is a price bracket. Their key has to match the entire
    // list, in order and with its last comma: "p11,p12," is found, "p12,p11," is not. A combined
    // label takes its ends from the first and last bracket, so "p11,p12," reads from 10 to $29,
    // and "p11,p13," reads from 10 to $50 although p12 is absent.
    table.paymentTable = {
        {"payment", "Payment methods"},
        {"p10", "Visa"},
        {"p11", "MasterCard/Euro Card"},
        {"p12", "Discover"},
        {"p13", "Debit card"},
        {"p14", "American Express"},
        {"p15", "enRoute"},
    };
    // Keyed by the whole comma-terminated price list of a restaurant.
    table.restoPriceTable = {
        {"p10,", "$ (Less than 10$)"},
        {"p11,", "$$ (10 to $19)"},
        {"p12,", "$$$ (20 to $29)"},
        {"p13,", "$$$$ (30 to $50)"},
        {"p14,", "$$$$$ (More than $50)"},
        {"p10,p11,", "$ - $$ (Less than 10 to $19)"},
        {"p10,p11,p12,", "$ - $$$ (Less than 10 to $29)"},
        {"p10,p11,p12,p13,", "$ - $$$$ (Less than 10 to $50)"},
        {"p11,p12,", "$$ - $$$ (from 10 to $29)"},
        {"p11,p12,p13,", "$$ - $$$$ (from 10 to $50)"},
        {"p11,p12,p13,p14,", "$$ - $$$$$ (from 10 to more than $50)"},
        {"p11,p13,", "$$ - $$$$ (from 10 to $50)"},
        {"p12,p13,", "$$$ - $$$$ (from 20 to $50)"},
        {"p12,p13,p14,", "$$$ - $$$$$ (from 20 to more than $50)"},
        {"p13,p14,", "$$$$ - $$$$$ (from 30 to more than $50)"},
    };
    // Has no title entry, unlike the payment table, so each entry is a real code and the table can
    // be listed without skipping one.
    table.uPickTable = {
        {"u10", "Blueberries"}, {"u11", "Cassis"},       {"u12", "Cherries"},
        {"u13", "Pumpkins"},    {"u14", "Squashes"},     {"u15", "Strawberries"},
        {"u16", "Raspberries"}, {"u17", "Gooseberries"}, {"u18", "Blackberries"},
        {"u19", "Pears"},       {"u20", "Apples"},       {"u21", "Potirons"},
        {"u22", "Plums"},       {"u23", "Grapes"},
    };
    // In this table and the two after it the keys are digits held as text, and "1" means "Family",
    // "Car" or "Daytime" depending on the table. A number has to be converted without padding,
    // since "01" would match nothing.
    table.audienceTable = {{"1", "Family"}, {"2", "Couple"}, {"3", "Friends"}, {"4", "Business"}};
    table.transportTypeTable = {{"1", "Car"}, {"2", "Bike"}, {"3", "Walk"}};
    table.visitDayOrNightTable = {{"1", "Daytime"}, {"2", "Overnight"}};
}

}  // namespace valdoria

/*
 * Builds the English language table on the first call of englishTable() and hands out a const
 * reference to that one object from then on. The builder sets the language code and the calendar
 * names, then lends the table's texts map to a chain of helpers that each insert one group of
 * screen texts. Two functions outside the unnamed namespace then receive the whole table. The
 * helpers share only that table and two string constants. The French file repeats their names,
 * which the unnamed namespace keeps apart, and their keys, so a key added here needs its French
 * text there.
 */
#include "app/localization/LanguageTable.h"
#include "app/localization/tableParts.h"

namespace valdoria {

namespace {

// Shared by the plain and the thematic GPS messages, which must stay word for word
// the same in their first sentence.
constexpr const char* kNoGpsSignal = "Your GPS device is not enabled or does not appear functional.";
// Used after two different openings, the GPS sentence and the out-of-territory sentence. Both
// constants are plain char pointers, and two pointers cannot be added, so each concatenation below
// turns its first part into a std::string.
constexpr const char* kSelectArea = "We recommend you to select a specific city or region.";

// Adds the general buttons, messages and notices. insert leaves a key that is already in the map
// untouched, so a later helper cannot override an entry made here; it would have to assign
// instead. A key is an identifier and may differ from its wording: app.created labels the action
// "Create" and app.remove shows "Erase".
void addApplicationTexts(std::map<std::string, std::string>& texts) {
    // app.noGpsSignalThematic comes out as the GPS sentence, an empty line made by the two
    // newlines, then the advice to select a city or region. app.userFar carries the newlines
    // inside its own literal, so nothing is put between its two parts.
    texts.insert({
        {"app.Name", "VALDORIA"},
        {"app.skip", "Skip"},
        {"app.search", "Search"},
        {"app.moreRecord", "More results"},
        {"app.ok", "Ok"},
        {"app.yes", "Yes"},
        {"app.no", "No"},
        {"app.submit", "Submit"},
        {"app.cancel", "Cancel"},
        {"app.modify", "Modify"},
        {"app.rename", "Rename"},
        {"app.created", "Create"},
        {"app.close", "Close"},
        {"app.remove", "Erase"},
        {"app.noGpsSignal", kNoGpsSignal},
        {"app.noGpsSignalThematic", std::string(kNoGpsSignal) + "\n\n" + kSelectArea},
        {"app.userFar",
         std::string("You appear to be located outside of the territory covered by this App.\n\n") + kSelectArea},
        {"app.staticMapLimit",
         "You have reached the zoom limit of the offline map. For a more detailed map, enable Google Map "
         "option in the menu section on the top right corner of the screen."},
        {"app.phoneCall", "Call"},
        {"app.handicapAccess", "Disabled Accessibility"},
        {"app.noFavorite", "No favourite attraction"},
        {"app.noVisited", "No visited attraction"},
        {"app.noToSee", "No attraction Do not miss"},
        {"app.networkError", "Your internet connection seems inactive. Please check your connection."},
        {"app.hotelReservation", "Book Accommodation"},
        {"app.hotelReservationNow", "Book Now"},
        {"app.dataLicense",
         "Tourism data: Valdoria Open Data Office, published under the Valdoria Open Data Licence "
         "(https://opendata.valdoria.example/licence)."},
        {"app.mapLicense",
         "Map data © OpenStreetMap contributors. Offline map tiles: Valdoria Open Data Office "
         "(https://maps.valdoria.example/credits)."},
        {"app.mission", "BUILDING MEMORIES"},
        {"support.replyTo", "Reply to:"},
        {"support.notSent", "Your message was not sent. It is still here, so you can send it again."},
        {"support.noMail", "No mail account is set up on this device, so your message cannot be sent from here. It is still here."},
        {"app.customerSupport",
         "Thanks for contacting us. We’ll get back to you (if need be) as soon as possible"},
    });
}

// Look at the value before reusing a key: home.visitePatrimoine shows "Culture and Heritage", and
// home.myStuff shows "Do Not Miss" rather than anything the user owns.
void addHomeAndMenuTexts(std::map<std::string, std::string>& texts) {
    texts.insert({
        {"home.events", "Events"},
        {"home.sportNature", "Sports and Nature"},
        {"home.visitePatrimoine", "Culture and Heritage"},
        {"home.agrotourism", "Agritourism"},
        {"home.restaurant", "Restaurants"},
        {"home.hotel", "Accommodation"},
        {"home.interactCircuit", "Guided Circuits"},
        {"home.store", "Shopping"},
        {"home.others", "Others"},
        {"home.services", "Services"},
        {"home.guide", "Guide"},
        {"home.myBook", "My Book"},
        {"home.usefulInfo", "Useful Info"},
        {"home.myTrip", "My Trips"},
        {"home.myStuff", "Do Not Miss"},
        {"home.myFavorite", "My Favourites"},
        {"home.visited", "Visited"},
        {"wtd.all", "All"},
        {"menu.home", "Home"},
        {"menu.userAccount", "My Account"},
        {"menu.settings", "Settings"},
        {"menu.customerSupport", "Customer Support"},
        {"menu.about", "About"},
        {"menu.help", "Help"},
        {"menu.calculator", "Tax and Tip Calculator"},
        {"about.info",
         "VALDORIA is the tourist guide of the whole territory: events, outdoor activities, heritage, "
         "local flavours, restaurants and places to stay, with guided circuits and a trip planner "
         "that work even without a connection."},
        {"about.powerBy", "Powered by"},
    });
}

// search.location labels a rental, not a place, in line with eLocationTable, whose entries are
// rentals too. Searching by place is labelled by query.region and query.city.
void addSearchTexts(std::map<std::string, std::string>& texts) {
    texts.insert({
        {"query.aroundMe", "Around me"},
        {"query.region", "By region"},
        {"query.city", "By city"},
        {"query.start", "Starting point"},
        {"query.whereAreYou", "Where are you?"},
        {"query.showOffer", "Travel Deals"},
        {"query.waiting", "Finding your position…"},
        {"search.poi", "Name"},
        {"search.activity", "Activity"},
        {"search.location", "Rental"},
        {"search.association", "Member"},
        {"search.poiHint", "Name of a place"},
        {"search.nothingAroundMe", "Nothing found around you"},
        {"events.dateTitle", "When?"},
        {"events.today", "Today"},
        {"events.thisWeek", "This week"},
        {"events.thisMonth", "This month"},
        {"events.lastDayToday", "Last day today"},
        {"travelOffer.none", "No travel deal at the moment."},
    });
}

// date.openFrom and date.openTo stand before the two dates, and date.Day before the weekdays:
// "From " + "1 May" + " to " + "31 Oct." + " on " + the days. date.week begins with its comma, so
// it attaches directly to "All year round". Trimming the values would give "From1 May". Keys are
// case-sensitive, so date.Day needs its capital D.
void addItemPageTexts(std::map<std::string, std::string>& texts) {
    // The opening sentence is assembled from these pieces: "From 1 May to 31 Oct.
    // on monday, friday." or "All year round, 7 days a week (9h-17h)", so the
    // pieces carry their own spaces.
    texts.insert({
        {"date.allYear", "All year round"},
        {"date.openFrom", "From "},
        {"date.openTo", " to "},
        {"date.week", ", 7 days a week"},
        {"date.Day", " on "},
        {"date.openDate", "Opening hours"},
        {"date.openDateWarning", "Schedules may change without notice. Please check before you go."},
        {"poi.address", "Address"},
        {"poi.meteo", "Weather"},
        {"poi.share", "Share"},
        {"poi.comments", "Reviews"},
        {"poi.errors", "Report an error"},
        {"meteo.title", "Weather"},
        {"meteo.download", "Downloading the weather forecast…"},
        {"meteo.failed", "Weather forecast unavailable."},
        {"share.facebookSuccessMsg", "Shared on Facebook!"},
        {"share.twitterSuccessMsg", "Shared on Twitter!"},
    });
}

// The grade names run from "Poor" to "Excellent", and the grade is the last character of the key:
// 4 gives rateComments.4, "Very good". There is no entry for 0 or for a half grade, so a value has
// to be a whole number from 1 to 5 to find its name.
void addReviewTexts(std::map<std::string, std::string>& texts) {
    texts.insert({
        {"rateCommentsTitle", "Reviews"},
        {"rateAdviceTitle", "Your Review"},
        {"rateComment", "review(s)"},
        {"rateGetComments", "Loading reviews…"},
        {"rateNoComments", "No review yet. Be the first to give yours!"},
        {"rateSubmitting", "Sending…"},
        {"rateHintTitle", "Title"},
        {"rateHintInfo", "Your review"},
        {"rateRefused", "Your review could not be published."},
        {"rateThankYou", "Thank you for your review!"},
        {"rateTitle.overall", "Overall rating"},
        {"rateComments.1", "Poor"},
        {"rateComments.2", "Fair"},
        {"rateComments.3", "Good"},
        {"rateComments.4", "Very good"},
        {"rateComments.5", "Excellent"},
        {"rate.zeroTolerance", "Offensive or abusive reviews are removed without notice."},
        {"rate.errorGPS", "The position on the map is wrong"},
        {"rate.errorAdress", "The address is wrong"},
        {"rate.errorBusinessHours", "The opening hours are wrong"},
        {"rate.errorCloseBusiness", "This business has closed"},
        {"rate.errorThankYou", "Thank you for your report!"},
    });
}

// badEmail and emailTaken have no account. prefix, and they say nearly the same as
// account.emailError and account.userNameAlreadyExist. They are separate entries, so rewording one
// of a pair does not change the other.
void addAccountTexts(std::map<std::string, std::string>& texts) {
    // Some texts state what other code does and turn false if it changes. account.pswdError names
    // a minimum of 6 characters. account.restoreWarning says that the backup replaces the device's
    // data rather than merging with it. account.restoreError says that lists and trips are
    // unchanged, which holds only if a failed restore leaves nothing half written.
    texts.insert({
        {"account.whyCreate",
         "Create your free account to back up your favourites, lists and trips, and to write reviews."},
        {"account.signUp", "Sign up"},
        {"account.logIn", "Log in"},
        {"account.logOut", "Log out"},
        {"account.create", "Create my account"},
        {"account.creatingAccount", "Creating your account…"},
        {"account.logInTry", "Logging in…"},
        {"account.emailHint", "E-mail"},
        {"account.emailError", "Please enter a valid e-mail address."},
        {"account.pswdHint", "Password"},
        {"account.pswdError", "Your password must have at least 6 characters."},
        {"account.userNameHint", "Full name"},
        {"account.hintCountry", "Country"},
        {"account.hintCity", "City"},
        {"account.resetPswd", "Forgot password"},
        {"account.resetPswdMsg", "An e-mail to reset your password has been sent to you."},
        {"account.unableLogIn", "Unable to log in. Please check your e-mail address and password."},
        {"account.userNameAlreadyExist", "An account already exists for this e-mail address."},
        {"account.successCreation", "Your account has been created."},
        {"account.sync", "Restore my data"},
        {"account.syncing", "Restoring your data…"},
        {"account.upload", "Back up my data"},
        {"account.uploading", "Backing up your data…"},
        {"account.restoreWarning",
         "Restoring replaces the favourites, lists and trips of this device with your backup. Continue?"},
        {"account.restoreError", "Your data could not be restored. Your lists and trips are as they were."},
        {"account.restoreSuccess", "Your data has been restored."},
        {"account.saveSuccess", "Your data has been backed up."},
        {"account.ratingConnected", "Log in to your account to write a review."},
        {"account.customMore", "Customise"},
        {"account.whyCustomize",
         "Tell us what you like.\nRate the themes and their categories: the guide will show first "
         "what interests you most."},
        {"badEmail", "This e-mail address is not valid."},
        {"emailTaken", "This e-mail address is already in use."},
    });
}

// userPref.1 to userPref.5 form a rising scale, numbered like the review grades: 3 gives
// "Somewhat". The wording has to keep rising with the number, or a stored choice would be shown
// with another meaning.
void addPreferenceTexts(std::map<std::string, std::string>& texts) {
    // Each language is named in itself, with the same two values in the French table, so a user
    // who cannot read the current language still recognises their own.
    texts.insert({
        {"userPref.introButton", "My preferences"},
        {"userPref.youAre", "You travel"},
        {"userPref.withFamily", "With family"},
        {"userPref.inCouple", "As a couple"},
        {"userPref.withFriends", "With friends"},
        {"userPref.inBusinessTrip", "On business"},
        {"userPref.title", "What do you like?"},
        {"userPref.1", "Not for me"},
        {"userPref.2", "A little"},
        {"userPref.3", "Somewhat"},
        {"userPref.4", "A lot"},
        {"userPref.5", "Passionately"},
        {"settings.language", "Language"},
        {"settings.francais", "Français"},
        {"settings.english", "English"},
        {"settings.languageError", "The content could not be downloaded in this language. The guide keeps its current language."},
        {"settings.switchLanguage",
         "The guide will download its content in the new language and restart. Continue?"},
        {"settings.mapType", "Map"},
        {"settings.mapGoogle", "Google map"},
        {"settings.mapStatic", "Offline map"},
        {"settings.themeTitle", "Colour scheme"},
        {"settings.themeDark", "Dark"},
        {"settings.themeLight", "Light"},
        {"settings.unitType", "Distance unit"},
        {"settings.unitKM", "Kilometres"},
        {"settings.unitMI", "Miles"},
        {"settings.ui", "Display"},
        {"settings.quickTransition", "Quick transitions"},
    });
}

// network.updateOf has a space on both sides, while network.updateData ends without one. In
// "Updating data 2 of 5" the space before the 2 therefore has to come from the code that joins the
// parts.
void addUpdateTexts(std::map<std::string, std::string>& texts) {
    texts.insert({
        {"update.title", "Update"},
        {"update.perform", "Update now"},
        {"update.newUpdateAvailable", "New content is available. Do you want to download it now?"},
        {"update.none", "Your content is up to date."},
        {"update.lastUpdate", "Last update"},
        {"update.offlineMode", "Offline mode"},
        {"update.offlineInfo",
         "In offline mode the guide does not use the internet on its own: it asks you before any "
         "feature that needs a connection."},
        {"update.offlineRequest", "This feature needs an internet connection. Do you want to continue?"},
        // The download title reads "Updating data 2 of 5": the counter and the total
        // are put around the second text.
        {"network.updateData", "Updating data"},
        {"network.updateOf", " of "},
    });
}

// The parts of the day are written here in the order they happen, but a std::map is sorted by key,
// so walking it meets trip.afternoon before trip.morning and trip.supper after trip.sleep. Code
// that shows a day has to ask for the keys in its own order.
void addTripAndCircuitTexts(std::map<std::string, std::string>& texts) {
    texts.insert({
        {"trip.title", "My Trips"},
        {"trip.autoName", "My trip"},
        {"trip.addTripHint", "Name of the trip"},
        {"trip.addTripHelp", "Create your first trip"},
        {"trip.noTrip", "No trip yet"},
        {"trip.remove", "Delete this trip?"},
        {"trip.day", "Day"},
        {"trip.addDay", "Add a day to this trip?"},
        {"trip.removeDay", "Remove this day from the trip?"},
        {"trip.morning", "Morning"},
        {"trip.noon", "Lunch"},
        {"trip.afternoon", "Afternoon"},
        {"trip.supper", "Supper"},
        {"trip.night", "Evening"},
        {"trip.sleep", "Overnight"},
        {"trip.duration", "Duration"},
        {"trip.transport", "Transport"},
        {"trip.visit", "Visit"},
        {"trip.audience", "For"},
        {"trip.difficulty", "Difficulty"},
        {"iCircuit.none", "No guided circuit in this area yet."},
        {"iCircuit.numPoi", "Stops"},
        {"iCircuit.distance", "Distance"},
        {"iCircuit.download", "Download"},
        {"iCircuit.downloadStatus", "Downloading"},
        {"iCircuit.start", "Start"},
        {"iCircuit.delete", "Erase the downloaded files of this circuit?"},
        {"iCircuit.poiList", "Stops"},
        // The circuit catalogue looks this key up with its letters as they stand.
        {"iCiruit.close", "Closed"},
        {"sondage.title", "Survey"},
        {"sondage.askPermission", "Would you answer a few questions about this circuit?"},
        {"sondage.thankYou", "Thank you for your answers!"},
    });
}

// The survey database names an answer set by number; each set has five answers
// from the lowest to the highest.
void addSurveyAnswerTexts(std::map<std::string, std::string>& texts) {
    // The key is sondage.answer_, the set, an underscore and the rank, so set 2 with rank 4 gives
    // sondage.answer_2_4, "Agree". Both numbers start at 1. Sets 1 to 3 have texts here; a set 4
    // would need five new entries in each language.
    texts.insert({
        {"sondage.answer_1_1", "Very dissatisfied"},
        {"sondage.answer_1_2", "Dissatisfied"},
        {"sondage.answer_1_3", "Neutral"},
        {"sondage.answer_1_4", "Satisfied"},
        {"sondage.answer_1_5", "Very satisfied"},
        {"sondage.answer_2_1", "Strongly disagree"},
        {"sondage.answer_2_2", "Disagree"},
        {"sondage.answer_2_3", "Neither agree nor disagree"},
        {"sondage.answer_2_4", "Agree"},
        {"sondage.answer_2_5", "Strongly agree"},
        {"sondage.answer_3_1", "Very poor"},
        {"sondage.answer_3_2", "Poor"},
        {"sondage.answer_3_3", "Average"},
        {"sondage.answer_3_4", "Good"},
        {"sondage.answer_3_5", "Excellent"},
    });
}

// The percentages are part of a label and set no rate. If a rate changes, the calculation and the
// labels of both languages have to change together.
void addToolTexts(std::map<std::string, std::string>& texts) {
    texts.insert({
        {"taxTips.amount", "Amount"},
        {"taxTips.tps", "Sales tax (5%)"},
        {"taxTips.rsl", "Territorial tax (9.975%)"},
        {"taxTips.tips", "Tip"},
        {"taxTips.total", "Total"},
        {"budget.title", "Budget"},
        {"budget.yourBudget", "Your budget"},
        {"budget.visit", "Visits"},
        {"budget.resto", "Restaurants"},
        {"budget.sleep", "Accommodation"},
        {"budget.gift", "Gifts"},
        {"budget.others", "Other expenses"},
        {"budget.remaining", "Remaining"},
    });
}

// Returns the local table by value, which moves it or builds it in place, so the maps are not
// copied. Each call would build a new table; the static in englishTable() limits that to one.
LanguageTable buildEnglishTable() {
    LanguageTable table;
    table.code = "en";
    // Short names, as in "31 Oct.". January is at position 0, so month 10 is read at position 9.
    // September to December are the shortened ones, and their full stop is part of the name.
    table.monthTable = {"January", "February", "March", "April", "May", "June",
                        "July", "August", "Sept.", "Oct.", "Nov.", "Dec."};
    table.fullMonthTable = {"January", "February", "March", "April", "May", "June",
                            "July", "August", "September", "October", "November", "December"};
    // Sunday is at position 0, the same numbering as tm_wday in the C library. An ISO weekday
    // number, where Sunday is 7, has to be converted first.
    table.dayTable = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The eleven calls down to addToolTexts use distinct keys, so their order does not affect the
    // result. If two came to share a key, the earlier call's text would stay, with no error.
    addApplicationTexts(table.texts);
    addHomeAndMenuTexts(table.texts);
    addSearchTexts(table.texts);
    addItemPageTexts(table.texts);
    addReviewTexts(table.texts);
    addAccountTexts(table.texts);
    addPreferenceTexts(table.texts);
    addUpdateTexts(table.texts);
    addTripAndCircuitTexts(table.texts);
    addSurveyAnswerTexts(table.texts);
    addToolTexts(table.texts);
    addEnglishCategoryTexts(table);
    // Takes the whole table because it writes separate members, not texts. It assigns them
    // outright, so anything an earlier step had put into those members is replaced.
    addEnglishCodeTables(table);
    return table;
}

}  // namespace

// The reference stays valid until static objects are destroyed at program exit, so a caller may
// keep it. Because the table is const, operator[] on texts does not compile, and looking up a
// missing key cannot add an empty entry.
const LanguageTable& englishTable() {
    // Built on first use rather than at program start, so static initialisers in other files can
    // use it whatever their order. Since C++11, other threads wait here until the build ends, and
    // a build that throws is tried again on the next call. Nothing reached from the build may call
    // englishTable(), since re-entering an unfinished initialisation is undefined behaviour.
    static const LanguageTable table = buildEnglishTable();
    return table;
}

}  // namespace valdoria

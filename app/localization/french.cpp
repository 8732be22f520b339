/*
 * Builds the French language table on the first call of frenchTable() and keeps it until the
 * program exits. The builder sets the language code and the calendar names, lends the texts map to
 * each helper in turn, then passes the whole table to two functions outside the unnamed namespace.
 * The finished result becomes a const static that callers read by reference. The helpers use the
 * same keys as their English namesakes, so an entry added, renamed or removed here needs the same
 * change there, or one language will lack a text.
 */
#include "app/localization/LanguageTable.h"
#include "app/localization/tableParts.h"

namespace valdoria {

namespace {

// Shared by the plain and the thematic GPS messages, which must stay word for word
// the same in their first sentence.
constexpr const char* kNoGpsSignal =
    "Le GPS de votre appareil n'est pas activé ou ne semble pas fonctionnel.";
// A whole sentence with its own capital and full stop, so it can follow either the GPS sentence or
// the out-of-territory one. A change here reaches both messages.
constexpr const char* kSelectArea = "Nous vous conseillons de sélectionner une ville ou une région.";

// Accented letters and signs such as © lie outside ASCII, so the encoding of this file and the one
// the compiler assumes have to agree, or the texts come out garbled. In UTF-8 an "é" takes two
// bytes: "Créer" has five letters but a size() of 6, so cutting a text at a byte count can split a
// letter.
void addApplicationTexts(std::map<std::string, std::string>& texts) {
    // support.notSent and support.noMail both tell the user that the message is still there. That
    // holds only where the screen keeps the typed text when sending fails or no mail account
    // exists.
    texts.insert({
        {"app.Name", "VALDORIA"},
        {"app.skip", "Passer"},
        {"app.search", "Recherche"},
        {"app.moreRecord", "Afficher plus de résultats"},
        {"app.ok", "Ok"},
        {"app.yes", "Oui"},
        {"app.no", "Non"},
        {"app.submit", "Soumettre"},
        {"app.cancel", "Annuler"},
        {"app.modify", "Modifier"},
        {"app.rename", "Renommer"},
        {"app.created", "Créer"},
        {"app.close", "Fermer"},
        {"app.remove", "Effacer"},
        {"app.noGpsSignal", kNoGpsSignal},
        {"app.noGpsSignalThematic", std::string(kNoGpsSignal) + "\n\n" + kSelectArea},
        {"app.userFar",
         std::string("Vous semblez vous situer à l'extérieur du territoire de cette application.\n\n") +
             kSelectArea},
        {"app.staticMapLimit",
         "Vous avez atteint la limite du zoom de la carte hors-ligne. Pour davantage de détails, activez "
         "la carte Google dans la section menu dans le coin supérieur droit de l'écran."},
        {"app.phoneCall", "Appeler"},
        {"app.handicapAccess", "Accès mobilité réduite"},
        {"app.noFavorite", "Aucun coup de coeur"},
        {"app.noVisited", "Aucun attrait visité"},
        {"app.noToSee", "Aucun attrait à ne pas manquer"},
        {"app.networkError",
         "Votre connexion à l'internet semble inactive. Veuillez vérifier votre connexion."},
        {"app.hotelReservation", "Réserver un hébergement"},
        {"app.hotelReservationNow", "Réserver maintenant"},
        {"app.dataLicense",
         "Données touristiques : Bureau des données ouvertes de Valdoria (Valdoria Open Data Office), "
         "publiées sous la Licence de données ouvertes de Valdoria "
         "(https://opendata.valdoria.example/licence)."},
        {"app.mapLicense",
         "Données cartographiques © les contributeurs d'OpenStreetMap. Tuiles de la carte hors-ligne : "
         "Bureau des données ouvertes de Valdoria (https://maps.valdoria.example/credits)."},
        {"app.mission", "CRÉER DES SOUVENIRS"},
        {"support.replyTo", "Répondre à :"},
        {"support.notSent", "Votre message n’a pas été envoyé. Il est toujours là : vous pouvez l’envoyer de nouveau."},
        {"support.noMail", "Aucun compte de courriel n’est configuré sur cet appareil : votre message ne peut pas être envoyé d’ici. Il est toujours là."},
        {"app.customerSupport",
         "Merci de nous avoir écrit. Nous vous répondrons (au besoin) dans les plus brefs délais"},
    });
}

// The wording "coup de coeur" for a favourite appears here, in app.noFavorite and in the account
// texts about backup. It is not a shared constant, so a new word for it has to be entered in each
// of those places.
void addHomeAndMenuTexts(std::map<std::string, std::string>& texts) {
    // The compiler joins adjacent literals, so about.info is one string without line breaks. Each
    // piece but the last ends in a space; without it the words at the seam would run together, as
    // in "patrimoine,saveurs".
    texts.insert({
        {"home.events", "Événements"},
        {"home.sportNature", "Sports et nature"},
        {"home.visitePatrimoine", "Visites et patrimoine"},
        {"home.agrotourism", "Agrotourisme"},
        {"home.restaurant", "Restaurants"},
        {"home.hotel", "Hébergement"},
        {"home.interactCircuit", "Circuits guidés"},
        {"home.store", "Magasinage"},
        {"home.others", "Autres"},
        {"home.services", "Services"},
        {"home.guide", "Guide"},
        {"home.myBook", "Mon carnet"},
        {"home.usefulInfo", "Infos pratiques"},
        {"home.myTrip", "Mes voyages"},
        {"home.myStuff", "À ne pas manquer"},
        {"home.myFavorite", "Mes coups de coeur"},
        {"home.visited", "Visités"},
        {"wtd.all", "Tous"},
        {"menu.home", "Accueil"},
        {"menu.userAccount", "Mon compte"},
        {"menu.settings", "Paramètres"},
        {"menu.customerSupport", "Service à la clientèle"},
        {"menu.about", "À propos"},
        {"menu.help", "Aide"},
        {"menu.calculator", "Calculatrice de taxes et pourboire"},
        {"about.info",
         "VALDORIA est le guide touristique de tout le territoire : événements, plein air, patrimoine, "
         "saveurs locales, restaurants et hébergements, avec des circuits guidés et un planificateur "
         "de voyage qui fonctionnent même sans connexion."},
        {"about.powerBy", "Propulsé par"},
    });
}

void addSearchTexts(std::map<std::string, std::string>& texts) {
    // French puts a space before a question mark, so "Quand ?" stands here where English has
    // "When?". Punctuation belongs to the text for that reason: code that added its own would
    // double it and could not suit both languages.
    texts.insert({
        {"query.aroundMe", "Autour de moi"},
        {"query.region", "Par région"},
        {"query.city", "Par ville"},
        {"query.start", "Point de départ"},
        {"query.whereAreYou", "Où êtes-vous ?"},
        {"query.showOffer", "Offres de voyage"},
        {"query.waiting", "Recherche de votre position…"},
        {"search.poi", "Nom"},
        {"search.activity", "Activité"},
        {"search.location", "Location"},
        {"search.association", "Membre"},
        {"search.poiHint", "Nom d'un attrait"},
        {"search.nothingAroundMe", "Aucun résultat autour de vous"},
        {"events.dateTitle", "Quand ?"},
        {"events.today", "Aujourd'hui"},
        {"events.thisWeek", "Cette semaine"},
        {"events.thisMonth", "Ce mois-ci"},
        {"events.lastDayToday", "Dernier jour aujourd'hui"},
        {"travelOffer.none", "Aucune offre de voyage pour le moment."},
    });
}

// The pieces come in the same order as in English, so the same joining code can serve both: "Du "
// + "1 mai" + " au " + "31 oct." + " les " + the days. A language that puts the days before the
// dates could not be served by translating these pieces alone. date.week follows "Toute l'année"
// directly and brings its own comma.
void addItemPageTexts(std::map<std::string, std::string>& texts) {
    // The opening sentence is assembled from these pieces: "Du 1 mai au 31 oct.
    // les lundi, vendredi." or "Toute l'année, 7 jours sur 7 (9h-17h)", so the
    // pieces carry their own spaces.
    texts.insert({
        {"date.allYear", "Toute l'année"},
        {"date.openFrom", "Du "},
        {"date.openTo", " au "},
        {"date.week", ", 7 jours sur 7"},
        {"date.Day", " les "},
        {"date.openDate", "Heures d'ouverture"},
        {"date.openDateWarning",
         "Les horaires peuvent changer sans préavis. Veuillez vérifier avant de vous déplacer."},
        {"poi.address", "Adresse"},
        {"poi.meteo", "Météo"},
        {"poi.share", "Partager"},
        {"poi.comments", "Avis"},
        {"poi.errors", "Signaler une erreur"},
        {"meteo.title", "Météo"},
        {"meteo.download", "Téléchargement des prévisions météo…"},
        {"meteo.failed", "Prévisions météo indisponibles."},
        {"share.facebookSuccessMsg", "Partagé sur Facebook !"},
        {"share.twitterSuccessMsg", "Partagé sur Twitter !"},
    });
}

// The number in the key is what the two languages share, so each word has to stand for the same
// grade: rateComments.2 is "Passable" here and "Fair" in English. Swapping two words would make a
// grade change its meaning with the language.
void addReviewTexts(std::map<std::string, std::string>& texts) {
    // rateComment and rateComments.1 differ by little more than one letter, but the first is the
    // noun for reviews and the second a grade. The rate.error keys name what is wrong with a
    // place, except rate.errorThankYou, which thanks the user, so code that collects reasons by
    // that prefix has to leave it out.
    texts.insert({
        {"rateCommentsTitle", "Avis"},
        {"rateAdviceTitle", "Votre avis"},
        {"rateComment", "avis"},
        {"rateGetComments", "Chargement des avis…"},
        {"rateNoComments", "Aucun avis pour l'instant. Soyez le premier à donner le vôtre !"},
        {"rateSubmitting", "Envoi en cours…"},
        {"rateHintTitle", "Titre"},
        {"rateHintInfo", "Votre avis"},
        {"rateRefused", "Votre avis n'a pas pu être publié."},
        {"rateThankYou", "Merci pour votre avis !"},
        {"rateTitle.overall", "Appréciation générale"},
        {"rateComments.1", "Médiocre"},
        {"rateComments.2", "Passable"},
        {"rateComments.3", "Bien"},
        {"rateComments.4", "Très bien"},
        {"rateComments.5", "Excellent"},
        {"rate.zeroTolerance", "Les avis injurieux ou abusifs sont retirés sans préavis."},
        {"rate.errorGPS", "La position sur la carte est erronée"},
        {"rate.errorAdress", "L'adresse est erronée"},
        {"rate.errorBusinessHours", "Les heures d'ouverture sont erronées"},
        {"rate.errorCloseBusiness", "Cet établissement a fermé"},
        {"rate.errorThankYou", "Merci pour votre signalement !"},
    });
}

void addAccountTexts(std::map<std::string, std::string>& texts) {
    // account.sync and account.upload are opposite directions. sync is the restore, from the
    // backup to the device, and is the one that account.restoreWarning is about; upload copies the
    // device's data to the backup. Despite its name, sync is not worded as a two-way exchange, and
    // confusing the two keys would put a backup label on an action that replaces the user's data.
    texts.insert({
        {"account.whyCreate",
         "Créez votre compte gratuit pour sauvegarder vos coups de coeur, vos listes et vos voyages, "
         "et pour donner votre avis."},
        {"account.signUp", "S'inscrire"},
        {"account.logIn", "Se connecter"},
        {"account.logOut", "Se déconnecter"},
        {"account.create", "Créer mon compte"},
        {"account.creatingAccount", "Création de votre compte…"},
        {"account.logInTry", "Connexion en cours…"},
        {"account.emailHint", "Courriel"},
        {"account.emailError", "Veuillez entrer une adresse courriel valide."},
        {"account.pswdHint", "Mot de passe"},
        {"account.pswdError", "Votre mot de passe doit compter au moins 6 caractères."},
        {"account.userNameHint", "Nom complet"},
        {"account.hintCountry", "Pays"},
        {"account.hintCity", "Ville"},
        {"account.resetPswd", "Mot de passe oublié"},
        {"account.resetPswdMsg",
         "Un courriel pour réinitialiser votre mot de passe vous a été envoyé."},
        {"account.unableLogIn",
         "Connexion impossible. Veuillez vérifier votre adresse courriel et votre mot de passe."},
        {"account.userNameAlreadyExist", "Un compte existe déjà pour cette adresse courriel."},
        {"account.successCreation", "Votre compte a été créé."},
        {"account.sync", "Restaurer mes données"},
        {"account.syncing", "Restauration de vos données…"},
        {"account.upload", "Sauvegarder mes données"},
        {"account.uploading", "Sauvegarde de vos données…"},
        {"account.restoreWarning",
         "La restauration remplace les coups de coeur, les listes et les voyages de cet appareil par "
         "votre sauvegarde. Continuer ?"},
        {"account.restoreError", "Vos données n'ont pas pu être restaurées. Vos listes et vos voyages sont restés tels quels."},
        {"account.restoreSuccess", "Vos données ont été restaurées."},
        {"account.saveSuccess", "Vos données ont été sauvegardées."},
        {"account.ratingConnected", "Connectez-vous à votre compte pour donner votre avis."},
        {"account.customMore", "Personnaliser"},
        {"account.whyCustomize",
         "Dites-nous ce que vous aimez.\nNotez les thèmes et leurs catégories : le guide vous montrera "
         "d'abord ce qui vous intéresse le plus."},
        {"badEmail", "Cette adresse courriel n'est pas valide."},
        {"emailTaken", "Cette adresse courriel est déjà utilisée."},
    });
}

// userPref.youAre is an opening, "Vous voyagez", that the four texts after it complete, as in
// "Vous voyagez" with "En famille". They have to be translated together to stay grammatical.
void addPreferenceTexts(std::map<std::string, std::string>& texts) {
    // settings.languageError says that the guide keeps its current language after a failed
    // download. It is true only if the language is switched after the new content has arrived, not
    // before.
    texts.insert({
        {"userPref.introButton", "Mes préférences"},
        {"userPref.youAre", "Vous voyagez"},
        {"userPref.withFamily", "En famille"},
        {"userPref.inCouple", "En couple"},
        {"userPref.withFriends", "Entre amis"},
        {"userPref.inBusinessTrip", "Pour affaires"},
        {"userPref.title", "Qu'aimez-vous ?"},
        {"userPref.1", "Pas pour moi"},
        {"userPref.2", "Un peu"},
        {"userPref.3", "Moyennement"},
        {"userPref.4", "Beaucoup"},
        {"userPref.5", "Passionnément"},
        {"settings.language", "Langue"},
        {"settings.francais", "Français"},
        {"settings.english", "English"},
        {"settings.languageError", "Le contenu n'a pas pu être téléchargé dans cette langue. Le guide garde sa langue actuelle."},
        {"settings.switchLanguage",
         "Le guide va télécharger son contenu dans la nouvelle langue et redémarrer. Continuer ?"},
        {"settings.mapType", "Carte"},
        {"settings.mapGoogle", "Carte Google"},
        {"settings.mapStatic", "Carte hors-ligne"},
        {"settings.themeTitle", "Couleurs"},
        {"settings.themeDark", "Sombre"},
        {"settings.themeLight", "Clair"},
        {"settings.unitType", "Unité de distance"},
        {"settings.unitKM", "Kilomètres"},
        {"settings.unitMI", "Milles"},
        {"settings.ui", "Affichage"},
        {"settings.quickTransition", "Transitions rapides"},
    });
}

void addUpdateTexts(std::map<std::string, std::string>& texts) {
    // update.offlineInfo and update.offlineRequest depend on each other: the first says that
    // offline mode asks before using a connection, and the second is that question. A feature that
    // went online in offline mode without asking it would make the first text untrue.
    texts.insert({
        {"update.title", "Mise à jour"},
        {"update.perform", "Mettre à jour"},
        {"update.newUpdateAvailable",
         "Du nouveau contenu est disponible. Voulez-vous le télécharger maintenant ?"},
        {"update.none", "Votre contenu est à jour."},
        {"update.lastUpdate", "Dernière mise à jour"},
        {"update.offlineMode", "Mode hors-ligne"},
        {"update.offlineInfo",
         "En mode hors-ligne, le guide n'utilise pas l'internet de lui-même : il vous le demande avant "
         "toute fonction qui a besoin d'une connexion."},
        {"update.offlineRequest",
         "Cette fonction a besoin d'une connexion à l'internet. Voulez-vous continuer ?"},
        // The download title reads "Mise à jour des données 2 sur 5": the counter
        // and the total are put around the second text.
        {"network.updateData", "Mise à jour des données"},
        {"network.updateOf", " sur "},
    });
}

void addTripAndCircuitTexts(std::map<std::string, std::string>& texts) {
    // Texts such as trip.remove and trip.removeDay are full questions to be confirmed, not button
    // labels. iCircuit.delete speaks of the downloaded files alone, so it fits an action that
    // leaves the circuit itself in the catalogue. iCircuit.numPoi and iCircuit.poiList share the
    // text "Arrêts" but can be reworded separately.
    texts.insert({
        {"trip.title", "Mes voyages"},
        {"trip.autoName", "Mon voyage"},
        {"trip.addTripHint", "Nom du voyage"},
        {"trip.addTripHelp", "Créez votre premier voyage"},
        {"trip.noTrip", "Aucun voyage pour l'instant"},
        {"trip.remove", "Supprimer ce voyage ?"},
        {"trip.day", "Jour"},
        {"trip.addDay", "Ajouter une journée à ce voyage ?"},
        {"trip.removeDay", "Retirer cette journée du voyage ?"},
        {"trip.morning", "Matin"},
        {"trip.noon", "Midi"},
        {"trip.afternoon", "Après-midi"},
        {"trip.supper", "Souper"},
        {"trip.night", "Soirée"},
        {"trip.sleep", "Nuitée"},
        {"trip.duration", "Durée"},
        {"trip.transport", "Transport"},
        {"trip.visit", "Visite"},
        {"trip.audience", "Pour"},
        {"trip.difficulty", "Difficulté"},
        {"iCircuit.none", "Aucun circuit guidé dans ce secteur pour l'instant."},
        {"iCircuit.numPoi", "Arrêts"},
        {"iCircuit.distance", "Distance"},
        {"iCircuit.download", "Télécharger"},
        {"iCircuit.downloadStatus", "Téléchargement"},
        {"iCircuit.start", "Démarrer"},
        {"iCircuit.delete", "Effacer les fichiers téléchargés de ce circuit ?"},
        {"iCircuit.poiList", "Arrêts"},
        // The circuit catalogue looks this key up with its letters as they stand.
        {"iCiruit.close", "Fermé"},
        {"sondage.title", "Sondage"},
        {"sondage.askPermission", "Accepteriez-vous de répondre à quelques questions sur ce circuit ?"},
        {"sondage.thankYou", "Merci pour vos réponses !"},
    });
}

// The survey database names an answer set by number; each set has five answers
// from the lowest to the highest.
void addSurveyAnswerTexts(std::map<std::string, std::string>& texts) {
    // The ranks have to mean the same in both languages, since the key holds numbers and no words:
    // set 1 with rank 4 is "Satisfait" here and "Satisfied" in English. Rank 3 is the middle of
    // each set, "Neutre", "Ni en accord ni en désaccord" and "Moyen", and has to stay there for
    // answers to be comparable.
    texts.insert({
        {"sondage.answer_1_1", "Très insatisfait"},
        {"sondage.answer_1_2", "Insatisfait"},
        {"sondage.answer_1_3", "Neutre"},
        {"sondage.answer_1_4", "Satisfait"},
        {"sondage.answer_1_5", "Très satisfait"},
        {"sondage.answer_2_1", "Pas du tout d'accord"},
        {"sondage.answer_2_2", "Pas d'accord"},
        {"sondage.answer_2_3", "Ni en accord ni en désaccord"},
        {"sondage.answer_2_4", "D'accord"},
        {"sondage.answer_2_5", "Tout à fait d'accord"},
        {"sondage.answer_3_1", "Très mauvais"},
        {"sondage.answer_3_2", "Mauvais"},
        {"sondage.answer_3_3", "Moyen"},
        {"sondage.answer_3_4", "Bon"},
        {"sondage.answer_3_5", "Excellent"},
    });
}

// The rates follow French usage, with a decimal comma and a space before the sign: "9,975 %"
// against "9.975%" in English. A label is therefore no source for a number; reading it back would
// need a different rule for each language.
void addToolTexts(std::map<std::string, std::string>& texts) {
    // budget.resto and budget.sleep repeat the wording of home.restaurant and home.hotel under
    // keys of their own, so a new name for those sections does not reach the budget unless it is
    // entered here too.
    texts.insert({
        {"taxTips.amount", "Montant"},
        {"taxTips.tps", "Taxe de vente (5 %)"},
        {"taxTips.rsl", "Taxe territoriale (9,975 %)"},
        {"taxTips.tips", "Pourboire"},
        {"taxTips.total", "Total"},
        {"budget.title", "Budget"},
        {"budget.yourBudget", "Votre budget"},
        {"budget.visit", "Visites"},
        {"budget.resto", "Restaurants"},
        {"budget.sleep", "Hébergement"},
        {"budget.gift", "Cadeaux"},
        {"budget.others", "Autres dépenses"},
        {"budget.remaining", "Reste"},
    });
}

// Follows the same steps as the English builder, and a new member of the table has to be set in
// both. The local table is returned without copying its maps.
LanguageTable buildFrenchTable() {
    LanguageTable table;
    table.code = "fr";
    // French writes months in small letters inside a sentence, as in "Du 1 mai au 31 oct.", so
    // these names start in lower case, unlike the full ones below. As in English, the last four
    // are shortened and carry their full stop.
    table.monthTable = {"janvier", "février", "mars", "avril", "mai", "juin",
                        "juillet", "août", "sept.", "oct.", "nov.", "déc."};
    // The same months in the same order, unshortened and with a capital. One index serves both
    // lists, from 0 for January to 11 for December.
    table.fullMonthTable = {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin",
                            "Juillet", "Août", "Septembre", "Octobre", "Novembre", "Décembre"};
    // Sunday comes first although calendars in France start on Monday. Position 1 is "Lundi" here
    // and "Monday" in English; moving it to the front would shift each day by one for code that
    // uses the same index in both languages.
    table.dayTable = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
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
    addFrenchCategoryTexts(table);
    addFrenchCodeTables(table);
    return table;
}

}  // namespace

// Has a static of its own, separate from the English one, so either table can be asked for first.
// Callers get the shared table itself, not a copy to modify.
const LanguageTable& frenchTable() {
    // The first call pays for building all the maps, and later calls cost little more than a check
    // that it is done. Threads may read the finished table at the same time without a lock,
    // because looking up a key in a const map changes nothing.
    static const LanguageTable table = buildFrenchTable();
    return table;
}

}  // namespace valdoria

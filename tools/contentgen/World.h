#pragma once
// The generated content before it is written: one model for both languages, so
// that ids, positions and pictures are the same in the French and the English
// packages and only the texts differ.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/contentgen/Territory.h"
#include "tools/contentgen/Texts.h"

namespace valdoria::contentgen {

// A place of data.db or an event of events.db; empty texts are written as NULL.
struct Item {
    std::string id, name;
    std::string eType, eCat, eFood, eAct, eLocation, uPickUp, service, paiment, resType, eBHour, rMob, member;
    std::string city, place, address, zip;
    GeoPoint position;
    int regId = 0;
    std::string img;
    Bilingual info;
    std::string openDate;
    int hStars = 0;  // 0: none
    std::string restoPrice, reservable, phone, email, web;
    std::string bDate, eDate;  // events only
};

struct Contact {
    std::string id;
    GeoPoint position;
    std::string phone, email, web;
};

struct Member {
    std::string code, name, logo;
    Bilingual info;
    Contact contact;
};

struct RegionPage {
    int regId = 0;
    Bilingual title, info;
    std::string infoImg;
    Contact contact;
};

struct Circuit {
    int id = 0;
    std::string downloadFull, versionDate, img;
    Bilingual name, info, difficulty;
    int numPoi = 0;
    std::string lenghtInTime, distance, transportType, visitDayOrNight, audience;
    GeoPoint position;
    std::string city, bDate, eDate;
    Contact contact;
};

struct InfoCategory {
    std::string catId;
    Bilingual name;
    std::string icon;  // file name under infoPratiqueIcons/
};

struct InfoItem {
    std::string catId;  // empty for help items
    Bilingual title, info, moreInfo;
    std::optional<Contact> contact;
};

struct Ad {
    int id = 0;
    std::string img, imgL, poiId;
    std::optional<int> poiType, regId;
    std::string web, bDate, eDate, target, countryCode, countryAdminCode;
};

struct Origin {
    Bilingual countryCodeName;
    std::string countryCode, countryAdminCode;
};

struct TravelOffer {
    std::string countryCode, web, imgL, imgP;
};

struct Feature {
    std::string imgName, iconName;
    Bilingual text;
};

// The first row of table settings of data.db.
struct ContentSettingsRow {
    int dbVersion = 4;
    std::string countryCode, countryAdminCode;
    Bilingual countryName, facebookSharePoi, twitterSharePoi;
    int showAccount = 1, showMeteo = 1, showComments = 1, showHotelReservation = 1;
    std::string hotelReservationTargetUrl, hotelReservationDefaultUrl;  // "{lang}" is replaced per language
};

struct World {
    std::vector<Item> places, events;
    std::vector<Member> members;
    std::vector<RegionPage> regions;
    std::vector<City> cities;
    std::vector<Circuit> circuits;
    std::vector<InfoCategory> infoCategories;
    std::vector<InfoItem> infoItems, helpItems;
    std::vector<Ad> ads;
    std::vector<Origin> origins;
    std::vector<TravelOffer> travelOffers;
    std::vector<Feature> features;
    ContentSettingsRow settings;
    std::uint64_t seed = 0;  // also varies the pictures
    // Remote pictures of places and events, served beside the packages: file names.
    std::vector<std::string> itemPictures;
};

struct WorldOptions {
    std::uint64_t seed = 1;
    int scale = 1;
    std::string date;     // generation date, "YYYY-MM-DD"
    std::string baseUrl;  // the content server's address, without a trailing "/"
};

// Builds everything from the territory; the same options give the same world.
World buildWorld(const Territory& territory, const WorldOptions& options);

// Parts of buildWorld, one file each.
void buildPlaces(World& world, const Territory& territory, const WorldOptions& options);
void buildEvents(World& world, const Territory& territory, const WorldOptions& options);
void buildExtras(World& world, const Territory& territory, const WorldOptions& options);

}  // namespace valdoria::contentgen

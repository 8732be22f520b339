/*
 * Holds the frame tables of every sheet, looks a sheet up by module name and works out where each
 * frame lies in its image. A frame's place in its table is its frame number, and the tables give
 * only sizes: the positions come from layoutSheetFrames, which packs the frames into rows within
 * the sheet's content width. Everything is constant data, so the lookups hand out views and
 * pointers into it and nothing needs building first.
 */
#include "app/icons/sheetCatalog.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace valdoria {

namespace {

// Frame numbers are counted from the top of the list, so BookBar is 1 and an entry put in the
// middle renumbers all that follow. A bare name means 50 by 50. loaderBig gives its twin size
// because 75 is not twice 38.
constexpr FrameSpec kApp[] = {
    {"BookBar", 32, 32}, {"ExpanderDown"}, {"InfoBar", 32, 32}, {"SearchFindInfo"}, {"about"},
    {"accomodation"}, {"add", 48, 48}, {"agrotourism"}, {"arrowSelector", 32, 32}, {"autres"},
    {"back"}, {"bargain", 32, 32}, {"budget"}, {"butFavorite"}, {"butFavorite2"},
    {"butNotMiss"}, {"butNotMiss2"}, {"butVisited"}, {"butVisited2"}, {"circleInfo"},
    {"closeScreen"}, {"customerSupport"}, {"distanceMarker", 26, 31}, {"editing"}, {"eventFestival"},
    {"guideBar", 32, 32}, {"homeAroundMe", 32, 32}, {"iCircuit"}, {"loaderBig", 38, 48, 75, 96},
    {"loaderSmall", 16, 13}, {"mainBarSearch", 32, 32}, {"mainScreen"}, {"menu"}, {"newsBar", 32, 32},
    {"pause"}, {"play"}, {"poiCar"}, {"poiEmail"}, {"poiLocateMe"},
    {"poiPhone"}, {"poiWeb"}, {"valdoriaRegion"}, {"rateItem"}, {"remove", 48, 48},
    {"rename", 42, 48}, {"restaurant"}, {"settings"}, {"shareEmail"}, {"shareFB"},
    {"shareSMS"}, {"shareTW"}, {"spa"}, {"sportNature"}, {"storex"},
    {"taxCalculator"}, {"trip"}, {"trip2"}, {"tripSwap"}, {"userAccount"},
    {"video"}, {"visitCultural"},
};

constexpr FrameSpec kPoi[] = {
    {"address", 32, 32},           {"openHour", 32, 32},       {"poiListActivity", 32, 32},
    {"poiListLocation", 32, 32},   {"poiListReservation", 32, 32}, {"poiListService", 32, 32},
    {"poiPayment", 32, 32},        {"poiUPick", 32, 32},
};

// chocolaterie is 48 wide but 95 in the twin, not 96, so its twin size is written out.
constexpr FrameSpec kAgro[] = {
    {"alcoolFins"}, {"all"}, {"boucherie"}, {"boulangerie"}, {"chocolaterie", 48, 50, 95, 100},
    {"cidrerie"}, {"confiturerie"}, {"fermeAgrotouristique"}, {"fromagerie"}, {"hydromellerie"},
    {"microbrasserie"}, {"terroirSaveurs"}, {"uPick"}, {"verger"}, {"vignoble"},
};

constexpr FrameSpec kEvents[] = {
    {"agrotourism"},   {"all"},           {"eventActivity"},  {"eventDanse"},     {"eventExposition"},
    {"eventFamilly"},  {"eventFestival2"}, {"eventFreeAccess"}, {"eventFreeShow"}, {"eventHumorShow"},
    {"eventKids"},     {"eventMusic"},    {"eventPayShow"},   {"eventSalonFoire"}, {"eventSports"},
    {"eventWestern"},
};

constexpr FrameSpec kHotels[] = {
    {"all"}, {"aubergeJeunesse"}, {"camping"}, {"centreVacance"}, {"gite"},
    {"hotel"}, {"insolite"}, {"pourvoirie"}, {"terroirSaveurs"},
};

constexpr FrameSpec kOthers[] = {{"all"}, {"bar"}, {"marina"}, {"spa"}, {"traversier"}};

// A name is unique only within its own sheet: "all" is frame 5 here and frame 1 in kHotels, so a
// frame number means nothing without its sheet.
constexpr FrameSpec kResto[] = {
    {"Grecque"},     {"Maghreb"},     {"Mexique"},   {"africaine"},      {"all"},
    {"ameriqueDuNord"}, {"autres"},   {"cabaneASucre"}, {"chinoise"},    {"espagnole"},
    {"francaise"},   {"fusion"},      {"indienne"},  {"italienne"},      {"japonaise"},
    {"mediterraneene"}, {"portugaise"}, {"valdoriaoise"}, {"terroirSaveurs"}, {"thailandaise"},
    {"vegetarienne"}, {"vietnamien"},
};

constexpr FrameSpec kServices[] = {
    {"agenceVoyage"}, {"all"}, {"autoLocation"}, {"compagnieAvion"}, {"eventSports"},
    {"serviceNavette"}, {"serviceSport"},
};

constexpr FrameSpec kSportsNature[] = {
    {"adventureGame"}, {"all"},       {"aventurePleinAir"}, {"belvedere"},  {"equitation"},
    {"glissoireHiver"}, {"golf"},     {"hiking"},           {"karting"},    {"parcAquatique"},
    {"parcNational"},  {"patinoire"}, {"pecheSousGlace"},   {"plage"},      {"reserveFaunique"},
    {"skiAlpin"},      {"skiDeFond"},
};

constexpr FrameSpec kStores[] = {{"all"}, {"centreCommercial"}, {"rueCommercial"}};

constexpr FrameSpec kVisits[] = {
    {"Jardin"}, {"all"},    {"casino"},       {"cavernGrotte"}, {"city"},          {"croisiere"}, {"galerieArt"},
    {"musee"},  {"observatoire"}, {"kzfwo"},  {"siteReligieux"}, {"village"},      {"zoo"},
};

constexpr FrameSpec kSocials[] = {{"shareEmail"}, {"shareFB"}, {"shareSMS"}, {"shareTW"}};

// The twin's content size is stored, not computed, since it is not always double: iconsAgro is 416
// wide and its twin 831. contentWidth decides where the layout starts a new shelf, so changing it
// moves frames. The layout does not read contentHeight, which has to cover the shelves the frames
// end up on.
constexpr std::array kSheets{
    SheetSpec{"icons.iconsApp", "icons/iconsApp.png", 496, 314, 992, 628, kApp},
    SheetSpec{"icons.iconsPoi", "icons/iconsPoi.png", 104, 104, 208, 208, kPoi},
    SheetSpec{"icons.iconsAgro", "icons/iconsAgro.png", 416, 106, 831, 212, kAgro},
    SheetSpec{"icons.iconsEvents", "icons/iconsEvents.png", 418, 106, 836, 212, kEvents},
    SheetSpec{"icons.iconsHotels", "icons/iconsHotels.png", 470, 54, 940, 108, kHotels},
    SheetSpec{"icons.iconsOthers", "icons/iconsOthers.png", 262, 54, 524, 108, kOthers},
    SheetSpec{"icons.iconsResto", "icons/iconsResto.png", 574, 106, 1148, 212, kResto},
    SheetSpec{"icons.iconsServices", "icons/iconsServices.png", 366, 54, 732, 108, kServices},
    SheetSpec{"icons.iconsSportsNature", "icons/iconsSportsNature.png", 470, 106, 940, 212, kSportsNature},
    SheetSpec{"icons.iconsStores", "icons/iconsStores.png", 158, 54, 316, 108, kStores},
    SheetSpec{"icons.iconsVisits", "icons/iconsVisits.png", 678, 54, 1356, 108, kVisits},
    SheetSpec{"icons.iconsSocials", "icons/iconsSocials.png", 210, 54, 420, 108, kSocials},
};

// One row of frames during the layout. The first frame put on it fixes its height, and nextX is
// the left edge the next frame will get.
struct Shelf {
    int y, height, nextX;
};

}  // namespace

std::span<const SheetSpec> iconSheetCatalog() { return kSheets; }

// The comparison is exact and case counts. The result points into the constant table, so it stays
// valid for the whole run and is not the caller's to free.
const SheetSpec* findIconSheet(std::string_view module) {
    for (const auto& s : kSheets) {
        if (module == s.module) return &s;
    }
    return nullptr;
}

std::vector<FrameRect> layoutSheetFrames(const SheetSpec& sheet, bool twin) {
    const size_t n = sheet.frames.size();
    // Indexes are sorted instead of the frames, so each rectangle can go back to the slot of its
    // frame number.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, then widest; frame number keeps equal frames in list order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const FrameSpec &fa = sheet.frames[a], &fb = sheet.frames[b];
        if (fa.height != fb.height) return fa.height > fb.height;
        return fa.width > fb.width;
    });

    constexpr int pad = kSheetFramePadding;
    std::vector<FrameRect> rects(n);
    std::vector<Shelf> shelves;
    int nextShelfY = pad;
    for (size_t i : order) {
        const FrameSpec& f = sheet.frames[i];
        // The right-hand gap has to fit too. In iconsPoi, 104 wide, the third 32-wide frame starts
        // at 67 and ends with its gap at 100; a fourth would need 133 and goes to the next shelf.
        auto fits = [&](const Shelf& s) { return f.height <= s.height && s.nextX + f.width + pad <= sheet.contentWidth; };
        auto shelf = std::find_if(shelves.begin(), shelves.end(), fits);
        // A new shelf is exactly as high as the frame that opens it. Because frames come tallest
        // first, no later frame is too high for a shelf already open, and only the width decides.
        if (shelf == shelves.end()) {
            shelves.push_back({nextShelfY, f.height, pad});
            nextShelfY += f.height + pad;
            // push_back may move the vector's storage, so the iterator found before it can't be
            // used.
            shelf = std::prev(shelves.end());
        }
        rects[i] = {shelf->nextX, shelf->y, f.width, f.height};
        shelf->nextX += f.width + pad;
    }
    // The twin is derived from the finished 1x layout and not packed afresh, so odd twin sizes
    // can't shift a frame to another place. chocolaterie lies at 307, 52 and its twin at 614, 104
    // with 95 by 100 pixels.
    if (twin) {
        for (size_t i = 0; i < n; ++i) {
            const FrameSpec& f = sheet.frames[i];
            FrameRect& r = rects[i];
            // A twin size of 0 stands for twice the 1x size, separately for width and height.
            r = {r.x * 2, r.y * 2, f.twinWidth ? f.twinWidth : r.width * 2, f.twinHeight ? f.twinHeight : r.height * 2};
        }
    }
    return rects;
}

}  // namespace valdoria

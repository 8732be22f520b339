/*
 * Writes the files of a content package into a folder: its databases first, then its pictures.
 * contentsOf turns a package name into a plan without touching the disk, and writePackage carries
 * the plan out and reports the relative names of the files. Pictures of places and events take a
 * separate path through writeItemPictures. Each picture's seed mixes its name with the world's
 * seed, so it does not depend on the order in which pictures are made.
 */
#include "tools/contentgen/PackageWriter.h"

#include <algorithm>

#include "tools/contentgen/Codes.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/PackageTables.h"
#include "tools/contentgen/Pictures.h"

namespace valdoria::contentgen {

namespace fs = std::filesystem;

namespace {

// Picture sizes in pixels. The app scales each to its place; these keep the files small.
constexpr int kItemW = 360, kItemH = 160;
constexpr int kRegionW = 480, kRegionH = 320;
constexpr int kCircuitW = 480, kCircuitH = 200;
constexpr int kLogoSide = 160;
constexpr int kInfoIconSide = 72;
constexpr int kFeatureIconSide = 100;

// A picture that is planned but not yet drawn.
struct Pending {
    std::string name;  // relative to the package folder
    PictureSpec spec;
};

// A seed per picture from its name, so pictures do not shift when others are added.
std::uint64_t pictureSeed(const std::string& name) {
    // This is the 64-bit FNV-1a hash: xor a byte, then multiply, with unsigned overflow wrapping
    // as intended. Reading bytes as unsigned char gives the same result whether plain char is
    // signed or not. Changing anything here alters the seed of each generated picture.
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// Holds the world's seed so that the calls in contentsOf need only what differs between pictures.
// The xor gives the same name another seed in another world.
struct PictureMaker {
    std::uint64_t seed;
    Pending operator()(const std::string& name, PictureStyle style, int w, int h, int palette, int glyph = 0) const {
        return {name, PictureSpec{style, w, h, pictureSeed(name) ^ seed, palette, glyph}};
    }
};

}  // namespace

// Stands outside the unnamed namespaces so that other files can link to it. It uses the same maker
// as contentsOf, so the spec has the same seed as other pictures of that name and world, with
// glyph 0.
PictureSpec pictureSpecOf(const FramePicture& picture, std::uint64_t worldSeed) {
    return PictureMaker{worldSeed}(picture.name, picture.style, picture.width, picture.height, picture.palette).spec;
}

namespace {

// An empty databases list means that the package name was unknown, because each known package adds
// at least one.
struct Contents {
    std::vector<std::pair<std::string, std::vector<Table>>> databases;  // relative file, tables
    std::vector<Pending> pictures;
};

// The palette or glyph usually comes from the record's position in its list, while the seed comes
// from the name. Moving a record can therefore change its colours or symbol but not its seed. A
// new package needs a branch here with at least one database, or writePackage rejects it.
Contents contentsOf(const World& world, const std::string& language, const std::string& package) {
    Contents c;
    const PictureMaker picture{world.seed};
    if (package == "data") {
        c.databases.push_back({"data.db", {poiTable(world, language), cityTable(world), membersTable(world, language),
                                           settingsTable(world, language)}});
        int i = 0;
        for (const auto& m : world.members) {
            c.pictures.push_back(picture("members/" + m.logo, PictureStyle::Logo, kLogoSide, kLogoSide, i++));
        }
        // These pictures have fixed names and do not come from world records, so the data package
        // holds them even when the world has no members.
        c.pictures.push_back({kBackdropPicture.name, pictureSpecOf(kBackdropPicture, world.seed)});
        for (const auto& header : kHeaderPictures) c.pictures.push_back({header.name, pictureSpecOf(header, world.seed)});
    } else if (package == "newFeatures") {
        c.databases.push_back({"newFeatures/features.db", {featuresTable(world)}});
        // Each feature gives three pictures, so the index moves on only after the last. The second
        // one, with i at 1, has palette 1 for its upright and wide pages, and palette 0 with glyph
        // 4 for its icon. The extensions and "_l" are added here because the features table stores
        // bare names.
        int i = 0;
        for (const auto& f : world.features) {
            c.pictures.push_back(picture("newFeatures/" + f.imgName + ".png", PictureStyle::Page, 240, 360, i));
            c.pictures.push_back(picture("newFeatures/" + f.imgName + "_l.png", PictureStyle::Page, 360, 240, i));
            c.pictures.push_back(picture("newFeatures/" + f.iconName + ".png", PictureStyle::Icon, kFeatureIconSide,
                                         kFeatureIconSide, 0, i + 3));
            ++i;
        }
    } else if (package == "events") {
        c.databases.push_back({"events.db", {eventsTable(world, language)}});
    } else if (package == "iCircuit") {
        c.databases.push_back({"iCircuit.db", {circuitTable(world, language)}});
        int i = 0;
        for (const auto& circuit : world.circuits) {
            c.pictures.push_back(picture("circuitIcons/" + circuit.img, PictureStyle::Landscape, kCircuitW, kCircuitH, i++));
        }
    } else if (package == "ads") {
        c.databases.push_back({"ads.db", {adsTable(world)}});
        for (const auto& a : world.ads) {
            // The target decides the shape: 360 by 225 for "home", 380 by 100 for the others. The
            // palette is the ad's id, not its position, so both pictures of an ad match and keep
            // their colours when the list is reordered.
            bool home = a.target == "home";
            c.pictures.push_back(picture("ads/" + a.img, PictureStyle::Banner, home ? 360 : 380, home ? 225 : 100, a.id));
            if (!a.imgL.empty()) c.pictures.push_back(picture("ads/" + a.imgL, PictureStyle::Banner, 720, 190, a.id));
        }
    } else if (package == "whereAreYou") {
        c.databases.push_back({"whereAreYou.db", {whereAreYouTable(world, language)}});
    } else if (package == "helpAndInfo") {
        // The one package with two databases. Only the categories have pictures; the help items
        // add none.
        c.databases.push_back({"infoPratique.db",
                               {infoCategoryTable(world, language), infoItemTable(world.infoItems, language, true)}});
        c.databases.push_back({"helpApp.db", {infoItemTable(world.helpItems, language, false)}});
        // Icons share palette 0 and differ by glyph, the reverse of the pictures that vary by
        // palette.
        int glyph = 0;
        for (const auto& cat : world.infoCategories) {
            c.pictures.push_back(picture("infoPratiqueIcons/" + cat.icon, PictureStyle::Icon, kInfoIconSide, kInfoIconSide,
                                         0, glyph++));
        }
    } else if (package == "regionsInfo") {
        c.databases.push_back({"regionsInfo.db", {regionsTable(world, language)}});
        int i = 0;
        for (const auto& r : world.regions) {
            c.pictures.push_back(picture("regions/" + r.infoImg + ".jpg", PictureStyle::Landscape, kRegionW, kRegionH, i++));
        }
    } else if (package == "travelOffer") {
        c.databases.push_back({"travelOffer.db", {travelOfferTable(world)}});
        int i = 0;
        for (const auto& o : world.travelOffers) {
            // The sizes the offers screen draws them at: the tablet banner and the phone banner.
            c.pictures.push_back(picture("travelOffer/" + o.imgL, PictureStyle::Banner, 1560, 300, i));
            // The index advances only on this second banner, so both banners of an offer share a
            // palette.
            c.pictures.push_back(picture("travelOffer/" + o.imgP, PictureStyle::Banner, 760, 250, i++));
        }
    }
    return c;
}

// Success is judged by the error code, not by the return value of create_directories, which is
// also false when the folder already exists. Names such as "ads/x.jpg" need this step for their
// subfolder.
bool makeParent(const fs::path& file, std::string* error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec && error) *error = "cannot create " + file.parent_path().string() + ": " + ec.message();
    return !ec;
}

}  // namespace

// Stops at the first failure and leaves the files already written in place. names must not be
// null; after a failed write it holds only the files finished so far. Files already in the folder
// from before are neither removed nor listed.
bool writePackage(const World& world, const std::string& language, const std::string& package, const fs::path& folder,
                  std::vector<std::string>* names, std::string* error) {
    Contents contents = contentsOf(world, language, package);
    // Checked before anything is created, so an unknown package leaves both the folder and names
    // untouched.
    if (contents.databases.empty()) {
        if (error) *error = "no package is named " + package;
        return false;
    }
    names->clear();
    for (const auto& [name, tables] : contents.databases) {
        fs::path file = folder / name;
        if (!makeParent(file, error) || !writeDatabase(file, tables, error)) return false;
        names->push_back(name);
    }
    for (const auto& p : contents.pictures) {
        fs::path file = folder / p.name;
        if (!makeParent(file, error) || !renderPicture(p.spec, file, error)) return false;
        names->push_back(p.name);
    }
    // Databases and pictures end up in one list in byte order, independent of the order in which
    // they were written.
    std::sort(names->begin(), names->end());
    return true;
}

// Adds to names without clearing or sorting it, unlike writePackage, so the caller can collect
// into an existing list.
bool writeItemPictures(const World& world, const fs::path& folder, std::vector<std::string>* names,
                       std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const auto& name : world.itemPictures) {
        // "item-<theme>-<n>.jpg": the theme letter picks the colours, events get the night style.
        char theme = name[5];
        // For "item-h-12.jpg" the character at index 5 is 'h', and the palette is the position of
        // that letter in placeThemes(). A letter that is not found there keeps palette 0. Names
        // must have at least six characters for the letter to be read.
        int palette = 0;
        const auto& themes = placeThemes();
        for (std::size_t i = 0; i < themes.size(); ++i) {
            if (themes[i].letter == theme) palette = static_cast<int>(i);
        }
        PictureStyle style = theme == 'k' ? PictureStyle::Festival : PictureStyle::Landscape;
        // Mixes the seed just as PictureMaker does, so an item picture also depends only on its
        // own name and the world's seed, not on its place in the list.
        PictureSpec spec{style, kItemW, kItemH, pictureSeed(name) ^ world.seed, palette, 0};
        if (!renderPicture(spec, folder / name, error)) return false;
        names->push_back(name);
    }
    return true;
}

}  // namespace valdoria::contentgen

/*
 * Exercises pictures from file to drawn pixel. The loader tests write small files to a temporary
 * folder, load them and compare bytes, sizes and cache counts, first within one loader and then
 * across loaders sharing a folder of decoded entries. The rendering tests go through ImageScene: a
 * picture is created by the display, placed on the stage and rendered to a frame whose pixels are
 * read back. Loaders and scenes are made anew per test, so what one test caches cannot serve
 * another.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "RenderFixtures.h"
#include "platform/display/Display.h"
#include "platform/render/CairoBitmap.h"
#include "platform/render/CairoImageLoader.h"
#include "platform/render/Renderer.h"

using namespace platform;
namespace fs = std::filesystem;
using rendertest::describe;
using rendertest::near;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Binary mode and an explicit length keep zero bytes and line ends as given. The temporary stream
// closes at the end of the statement, so the file is complete when the function returns.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A display over a resource folder, drawn on a 40 x 40 stage.
struct ImageScene {
    // Members are built in this order, and display and renderer are made from the ones above them,
    // so they must stay below. At the end the folder is the last to go.
    rendertest::TempDir dir;
    Folders folders = Folders::underRoot(dir.path() / "root", dir.path());
    Stage stage{40, 40};
    PangoTextEngine text;
    CairoImageLoader images;
    Display display{stage, folders, text, images};
    Renderer renderer{text};

    // The stage is 40 units a side, so scale 2 gives an 80 x 80 frame and content position 20
    // falls on pixel 40. What no picture covers is white.
    Frame draw(double scale) {
        Frame f(static_cast<int>(40 * scale), static_cast<int>(40 * scale));
        renderer.render(stage, f, scale, kWhite);
        return f;
    }
};

// Whether a kept entry's pixels are those of the picture decoded anew.
bool holdsTheDecodedPixels(cairo_surface_t* kept, const std::string& picture) {
    // Calls decode() directly, so the reference comes from the file and not from a loader's cache.
    // For the 300 x 200 pictures used here, 1200 bytes a row make 240000 bytes to compare.
    auto decoded = CairoImageLoader::decode(picture);
    if (!decoded || cairo_image_surface_get_height(kept) != cairo_image_surface_get_height(decoded->surface())) return false;
    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(kept)) * cairo_image_surface_get_height(kept);
    return std::memcmp(cairo_image_surface_get_data(kept), cairo_image_surface_get_data(decoded->surface()), bytes) == 0;
}

}  // namespace

TEST(CairoImageLoader, DecodesPngAndJpegOnceEach) {
    rendertest::TempDir dir;
    rendertest::writeSolidPng(dir.file("red.png"), 6, 4, kRed);
    SDL_Surface* jpeg = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    // A single flat colour survives JPEG compression almost unchanged; the check below still
    // allows 4 levels, while the lossless PNG must match exactly.
    SDL_FillRect(jpeg, nullptr, SDL_MapRGB(jpeg->format, 0, 0, 255));
    ASSERT_EQ(IMG_SaveJPG(jpeg, dir.file("blue.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(jpeg);

    CairoImageLoader loader;
    auto png = loader.load(dir.file("red.png"));
    auto jpg = loader.load(dir.file("blue.jpg"));
    ASSERT_TRUE(png);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(png->pixelWidth(), 6);
    EXPECT_EQ(png->pixelHeight(), 4);
    EXPECT_EQ(jpg->pixelWidth(), 8);
    // Comparing the pointers shows that the same bitmap came back; equal pixels alone would not
    // rule out a second decode.
    EXPECT_EQ(loader.load(dir.file("red.png")), png) << "served from the cache";
    EXPECT_EQ(loader.cachedImages(), 2u);

    // Reads the first pixel as one 32-bit word in the machine's byte order, with alpha in the top
    // byte, so opaque red is 0xffff0000. The cast relies on the loader handing out CairoBitmap
    // objects.
    auto pixelOf = [](const std::shared_ptr<Bitmap>& b) {
        auto* s = static_cast<CairoBitmap*>(b.get())->surface();
        uint32_t p;
        std::memcpy(&p, cairo_image_surface_get_data(s), 4);
        return p;
    };
    EXPECT_EQ(pixelOf(png), 0xffff0000u);
    EXPECT_TRUE(near(pixelOf(jpg), 0, 0, 255, 4)) << describe(pixelOf(jpg));

    // A file replaced on disk (a content update) is decoded again.
    rendertest::writeSolidPng(dir.file("red.png"), 9, 9, kBlue);
    // The new file has another size, so the width tells which picture was served: 6 would be the
    // cached one.
    auto replaced = loader.load(dir.file("red.png"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->pixelWidth(), 9);
}

// JPEGs are decoded with libjpeg, the other formats with SDL2_image: a photo-like
// JPEG (noise, so that chroma upsampling shows) and a grey one give the very
// pixels SDL2_image gives, so pictures look the same whichever path reads them.
TEST(CairoImageLoader, JpegPixelsAreSdlImagesPixels) {
    rendertest::TempDir dir;
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    SDL_Surface* noisy = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<uint32_t*>(noisy->pixels);
    // Rows of 32-bit pixels have no padding here (37 x 4 = 148 bytes), so the surface can be
    // filled as one flat array.
    for (int i = 0; i < noisy->w * noisy->h; ++i) pixels[i] = 0xff000000u | (rng() & 0xffffffu);
    ASSERT_EQ(IMG_SaveJPG(noisy, dir.file("noisy.jpg").c_str(), 80), 0) << IMG_GetError();
    SDL_FreeSurface(noisy);
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 9, 5, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_EQ(IMG_SaveJPG(grey, dir.file("grey.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(grey);

    for (const char* name : {"noisy.jpg", "grey.jpg"}) {
        auto ours = CairoImageLoader::decode(dir.file(name));
        SDL_Surface* loaded = IMG_Load(dir.file(name).c_str());
        ASSERT_TRUE(ours && loaded) << name;
        // IMG_Load may return another pixel layout, such as 24-bit or indexed. ARGB8888 matches
        // cairo's 32-bit words, so the rows can be compared byte for byte.
        SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        cairo_surface_t* s = ours->surface();
        ASSERT_EQ(cairo_image_surface_get_width(s), theirs->w) << name;
        ASSERT_EQ(cairo_image_surface_get_height(s), theirs->h) << name;
        int differing = 0;
        for (int y = 0; y < theirs->h; ++y) {
            // Each side steps by its own row length, and just the width x 4 bytes that hold pixels
            // are compared.
            const unsigned char* a = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
            const auto* b = static_cast<const unsigned char*>(theirs->pixels) + y * theirs->pitch;
            differing += std::memcmp(a, b, static_cast<size_t>(theirs->w) * 4) != 0;
        }
        SDL_FreeSurface(theirs);
        EXPECT_EQ(differing, 0) << name << ": rows that differ";
    }
}

// A large picture decoded once is mapped by the next loader (the next start) from the
// picture cache, with the very pixels; a changed or damaged source or entry is decoded anew.
TEST(CairoImageLoader, LargePicturesAreKeptDecodedForTheNextStart) {
    rendertest::TempDir dir;
    const std::string picture = dir.file("sheet.png");
    const auto cacheFolder = dir.path() / "pictures";
    rendertest::writeSolidPng(picture, 300, 200, kRed, &kBlue);
    // Copies the pixels into a string, so they can still be compared after the bitmap and its
    // loader are destroyed.
    auto pixelsOf = [](const std::shared_ptr<Bitmap>& b) {
        cairo_surface_t* s = static_cast<CairoBitmap*>(b.get())->surface();
        const auto* data = cairo_image_surface_get_data(s);
        return std::string(reinterpret_cast<const char*>(data),
                           static_cast<size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s));
    };
    // Counts the entries without throwing: a folder that does not exist sets ec and counts as 0.
    auto entries = [&] {
        size_t n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(cacheFolder, ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    };
    std::string decoded;
    {
        // Each block has a loader of its own, whose memory cache starts empty. A later block can
        // therefore get the picture from the folder or the source file, but not from an earlier
        // loader.
        CairoImageLoader first(cacheFolder);
        auto bitmap = first.load(picture);
        ASSERT_TRUE(bitmap);
        decoded = pixelsOf(bitmap);
    }
    ASSERT_EQ(entries(), 1u);
    {
        CairoImageLoader next(cacheFolder);
        auto bitmap = next.load(picture);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(pixelsOf(bitmap), decoded);
    }
    // A cut entry is not trusted.
    const fs::path entry = fs::directory_iterator(cacheFolder)->path();
    // Half a file still exists under the expected name, so being found is not enough for an entry
    // to be used. The pixels must again equal the first decode.
    fs::resize_file(entry, fs::file_size(entry) / 2);
    {
        CairoImageLoader next(cacheFolder);
        auto bitmap = next.load(picture);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(pixelsOf(bitmap), decoded);
    }
    // The source replaced by a content update: the new picture, not the kept one.
    rendertest::writeSolidPng(picture, 300, 200, kBlue);
    // Two quick writes can fall within one tick of the file clock. Moving the time on by 2 seconds
    // makes sure the source looks changed.
    fs::last_write_time(picture, fs::last_write_time(picture) + std::chrono::seconds(2));
    {
        CairoImageLoader next(cacheFolder);
        auto bitmap = next.load(picture);
        ASSERT_TRUE(bitmap);
        EXPECT_NE(pixelsOf(bitmap), decoded);
        uint32_t first;
        // The temporary string lives until the end of this statement, long enough for the copy.
        // Opaque blue reads as 0xff0000ff.
        std::memcpy(&first, pixelsOf(bitmap).data(), 4);
        EXPECT_EQ(first, 0xff0000ffu);
    }
    // Small pictures decode faster than an entry opens: none is written for them.
    rendertest::writeSolidPng(dir.file("small.png"), 8, 8, kRed);
    CairoImageLoader loader(cacheFolder);
    ASSERT_TRUE(loader.load(dir.file("small.png")));
    // Still one entry: neither the small picture nor the replaced sheet has added a second.
    EXPECT_EQ(entries(), 1u);
}

// With a runner of writes, the entry is written when the runner runs it (a file job, after
// the frame), even once the loader that decoded the picture and its pixels are gone.
TEST(CairoImageLoader, AKeptPictureMayBeWrittenLaterThanItIsDrawn) {
    rendertest::TempDir dir;
    const std::string picture = dir.file("photo.png");
    const auto cacheFolder = dir.path() / "pictures";
    rendertest::writeSolidPng(picture, 300, 200, kRed, &kBlue);
    std::vector<std::function<void()>> writes;
    {
        CairoImageLoader first(cacheFolder);
        // The runner must be set before load(), which is where the write is handed over. It stores
        // the job in a vector declared outside the block, so the job outlives the loader.
        first.writeCacheEntriesWith([&](std::function<void()> write) { writes.push_back(std::move(write)); });
        ASSERT_TRUE(first.load(picture));
    }
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FALSE(fs::exists(cacheFolder)) << "nothing written while the picture is first drawn";
    // Runs the job after its loader is gone, so the job must hold what it needs by itself.
    writes.front()();
    DecodedPictureCache cache(cacheFolder);
    // An entry is looked up by path, size and write time together. These must be formed just as
    // the loader forms them, or find() would miss an entry that is there.
    const DecodedPictureCache::Source source{picture, fs::file_size(picture),
                                             fs::last_write_time(picture).time_since_epoch().count()};
    cairo_surface_t* kept = cache.find(source);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(holdsTheDecodedPixels(kept, picture));
    // The caller owns the surface that find() returns and must release it.
    cairo_surface_destroy(kept);
}

// Entries shipped beside the resources serve a loader whose own folder has none, and the
// loader writes nothing of its own for them; a shipped entry of another file version is unused.
TEST(CairoImageLoader, ShippedEntriesAreMappedWhenTheCacheHasNone) {
    rendertest::TempDir dir;
    const std::string sheet = dir.file("sheet.png");
    const auto shipped = dir.path() / "shipped", cacheFolder = dir.path() / "cache";
    rendertest::writeSolidPng(sheet, 300, 200, kRed, &kBlue);
    // Makes the shipped folder by using it as an ordinary cache folder: loading the sheet once
    // leaves its entry there.
    ASSERT_TRUE(CairoImageLoader(shipped).loadSheet(sheet));
    ASSERT_EQ(std::distance(fs::directory_iterator(shipped), fs::directory_iterator()), 1);

    const DecodedPictureCache::Source source{sheet, fs::file_size(sheet),
                                             fs::last_write_time(sheet).time_since_epoch().count()};
    // The cache object is a temporary and is gone after this statement, so the surface has to
    // remain usable without it.
    cairo_surface_t* mapped = DecodedPictureCache(cacheFolder, shipped).find(source);
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(holdsTheDecodedPixels(mapped, sheet));
    cairo_surface_destroy(mapped);
    ASSERT_TRUE(CairoImageLoader(cacheFolder, shipped).loadSheet(sheet));
    EXPECT_FALSE(fs::exists(cacheFolder)) << "the shipped entry served the sheet";

    // Size and pixels stay the same and just the write time moves, which is enough to make the
    // shipped entry count as one for another version.
    fs::last_write_time(sheet, fs::last_write_time(sheet) + std::chrono::seconds(5));
    ASSERT_TRUE(CairoImageLoader(cacheFolder, shipped).loadSheet(sheet));
    EXPECT_TRUE(fs::exists(cacheFolder)) << "a sheet changed since the build is decoded and kept anew";
}

TEST(CairoImageLoader, MissingAndBrokenFilesGiveNothing) {
    rendertest::TempDir dir;
    rendertest::writeSolidPng(dir.file("good.png"), 16, 16, kRed);
    std::string good = readBytes(dir.file("good.png"));
    // The damaged files fail at different depths: cut in the pixel data, cut inside the header,
    // noise from the first byte, noise after a valid 8-byte signature, and no bytes at all. The
    // loader must return null for each rather than a partly filled picture.
    writeBytes(dir.file("truncated.png"), good.substr(0, good.size() / 2));
    writeBytes(dir.file("header-only.png"), good.substr(0, 30));
    std::mt19937 rng(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    writeBytes(dir.file("noise.jpg"), noise);
    writeBytes(dir.file("noise-after-signature.png"), good.substr(0, 8) + noise);
    writeBytes(dir.file("empty.png"), "");
    // A PNG header claiming a picture far larger than any the app draws.
    std::string huge = good.substr(0, 16) + std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8) + good.substr(24);
    // Width and height are the 8 bytes from offset 16, high byte first, so this header claims
    // 65536 x 65536. At 4 bytes a pixel that would take 16 GiB, so the claim has to be refused
    // rather than allocated.
    writeBytes(dir.file("huge.png"), huge);

    CairoImageLoader loader;
    for (const char* name : {"missing.png", "truncated.png", "header-only.png", "noise.jpg",
                             "noise-after-signature.png", "empty.png", "huge.png"}) {
        EXPECT_EQ(loader.load(dir.file(name)), nullptr) << name;
    }
    EXPECT_EQ(loader.load(dir.path().string()), nullptr) << "a folder";
    // Failures leave no trace in the cache, so they neither use up its capacity nor count as
    // loaded images.
    EXPECT_EQ(loader.cachedImages(), 0u);
}

TEST(CairoImageLoader, TheCacheStaysBounded) {
    rendertest::TempDir dir;
    CairoImageLoader loader;
    // Loads five files more than the cache can hold, under distinct paths so that none is a
    // repeat.
    for (size_t i = 0; i < CairoImageLoader::kImageCacheCapacity + 5; ++i) {
        std::string path = dir.file(std::to_string(i) + ".png");
        rendertest::writeSolidPng(path, 2, 2, kRed);
        ASSERT_TRUE(loader.load(path));
    }
    EXPECT_EQ(loader.cachedImages(), CairoImageLoader::kImageCacheCapacity);
    // Each picture takes 2 x 2 x 4 = 16 bytes. The total matches the images still held, so the
    // bytes of a dropped picture must be subtracted when it goes.
    EXPECT_EQ(loader.cachedBytes(), CairoImageLoader::kImageCacheCapacity * 2 * 2 * 4);
}

TEST(ImageRendering, NewImageRectPicksTheDoubleResolutionFile) {
    ImageScene s;
    rendertest::writeSolidPng(s.dir.file("icon.png"), 10, 10, kRed);
    rendertest::writeSolidPng(s.dir.file("icon@2x.png"), 20, 20, kBlue);
    rendertest::writeSolidPng(s.dir.file("plain.png"), 10, 10, kRed);

    // The scale has to be set before the image is made, as newImageRect() picks the file then. The
    // 10 x 10 size is in content units and holds for either file.
    s.display.setPixelScale(2);
    Image* icon = s.display.newImageRect(nullptr, "icon.png", BaseDir::Resource, 10, 10);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->bitmap()->pixelWidth(), 20);
    icon->x = icon->y = 20;  // content 15..25, pixels 30..50
    Image* plain = s.display.newImageRect(nullptr, "plain.png", BaseDir::Resource, 10, 10);
    ASSERT_NE(plain, nullptr);
    // Covers content 0..10, which is pixels 0..20 at scale 2, so pixel 19 is the last one inside.
    plain->x = plain->y = 5;
    Frame f = s.draw(2);
    EXPECT_TRUE(near(f.pixel(30, 30), 0, 0, 255, 0)) << describe(f.pixel(30, 30));
    EXPECT_TRUE(near(f.pixel(49, 49), 0, 0, 255, 0)) << describe(f.pixel(49, 49));
    // Pixel 49 is the last inside the icon and 50 the first outside, so an error of one pixel in
    // position or size would show.
    EXPECT_TRUE(near(f.pixel(50, 50), 255, 255, 255, 0));
    EXPECT_TRUE(near(f.pixel(19, 19), 255, 0, 0, 0)) << "1x file without a twin, scaled up";

    s.display.setPixelScale(1);
    Image* low = s.display.newImageRect(nullptr, "icon.png", BaseDir::Resource, 10, 10);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->bitmap()->pixelWidth(), 10);

    EXPECT_EQ(s.display.newImageRect(nullptr, "absent.png", BaseDir::Resource, 10, 10), nullptr);
    // Starts like a PNG but has no picture behind it. The display gives null, the same answer as
    // for an absent file.
    writeBytes(s.dir.file("broken.png"), "\x89PNG not really");
    EXPECT_EQ(s.display.newImageRect(nullptr, "broken.png", BaseDir::Resource, 10, 10), nullptr);
}

TEST(ImageRendering, SheetFramesDoNotBleedAndTintMultiplies) {
    ImageScene s;
    rendertest::writeSolidPng(s.dir.file("sheet.png"), 20, 10, kRed, &kBlue);  // frame 1 red, frame 2 blue
    SheetOptions opts;
    // The frames touch at x = 10 with no gap, so smoothing that reads one pixel too far left of
    // frame 2 would mix in red.
    opts.frames = {{0, 0, 10, 10}, {10, 0, 10, 10}};
    auto sheet = s.display.newImageSheet("sheet.png", BaseDir::Resource, opts);
    ASSERT_TRUE(sheet);
    // Frames are numbered from 1, so 2 is the blue one. Its 10 source pixels end up 40 pixels
    // wide: 20 units at scale 2.
    Image* blue = s.display.newImageFromSheet(nullptr, sheet, 2, 20, 20);  // scaled up twice, then by the pixel scale
    ASSERT_NE(blue, nullptr);
    blue->x = blue->y = 20;  // content 10..30
    Frame f = s.draw(2);
    // The picture spans pixels 20 to 59. Both ends are sampled along with the middle, since
    // bleeding from the neighbour would show first at the edges.
    for (int p : {20, 21, 40, 58, 59}) {
        EXPECT_TRUE(near(f.pixel(p, 40), 0, 0, 255, 1)) << p << ": " << describe(f.pixel(p, 40));
        EXPECT_TRUE(near(f.pixel(40, p), 0, 0, 255, 1)) << p << ": " << describe(f.pixel(40, p));
    }
    EXPECT_TRUE(near(f.pixel(19, 40), 255, 255, 255, 0));

    ASSERT_TRUE(blue->setFrame(1));
    blue->tint = {0.5, 1, 1, 1};  // red halved
    f = s.draw(2);
    // 255 x 0.5 = 127.5, which rounds to 128; one level of tolerance covers either rounding.
    EXPECT_TRUE(near(f.pixel(40, 40), 128, 0, 0, 1)) << describe(f.pixel(40, 40));

    blue->tint = {1, 1, 1, 0.5};  // tint alpha fades like the object's alpha
    f = s.draw(2);
    // Half red over white keeps red at 255, while green and blue come to 255 x 0.5, about 128.
    EXPECT_TRUE(near(f.pixel(40, 40), 255, 128, 128, 1)) << describe(f.pixel(40, 40));
}

// A turned picture is composited through its box's coverage in one pass: the pixels
// are those of cairo filling the turned box with the picture, at full and part alpha.
TEST(ImageRendering, TurnedPicturesGiveCairosOwnFill) {
    ImageScene s;
    const std::string file = s.dir.file("arrow.png");
    {
        cairo_surface_t* art = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 16);
        cairo_t* cr = cairo_create(art);
        // The ramp changes both colour and alpha across the picture, so a shifted, mirrored or
        // wrongly blended result differs from the reference. A flat colour would hide such errors.
        cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 24, 16);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0.5, 1, 0.4);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        cairo_pattern_destroy(ramp);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(art, file.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(art);
    }
    Image* arrow = s.display.newImageRect(nullptr, "arrow.png", BaseDir::Resource, 18, 12);
    ASSERT_NE(arrow, nullptr);
    // 19.3 lands on pixel 38.6 at scale 2, so the picture's position is not on the pixel grid even
    // before it is turned.
    arrow->x = 19.3;
    arrow->y = 21;
    // The reference reads the same file as the display, so both sides start from the pixels stored
    // in the PNG.
    cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
    for (double rotation : {30.0, 143.5, -71.0}) {
        for (double alpha : {1.0, 0.55}) {
            SCOPED_TRACE(std::to_string(rotation) + " at alpha " + std::to_string(alpha));
            arrow->rotation = rotation;
            arrow->alpha = alpha;
            Frame drawn = s.draw(2);

            Frame expected(80, 80);
            // Cairo draws straight into the memory of expected, so the frame must outlive this
            // surface, and the surface is destroyed before the frames are compared.
            cairo_surface_t* target = cairo_image_surface_create_for_data(expected.data(), CAIRO_FORMAT_ARGB32, 80,
                                                                          80, expected.stride);
            cairo_t* cr = cairo_create(target);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            // Scale first, then the object's transform: cairo applies the latest one to the points
            // first, so the box is turned in content units and then enlarged to pixels.
            cairo_scale(cr, 2, 2);
            const Matrix m = arrow->localTransform();
            cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
            cairo_transform(cr, &cm);
            const Bounds box = arrow->localBounds();
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
            cairo_matrix_t toPicture;
            // A pattern matrix maps from the drawing to the picture, not the other way. For a box
            // from -9 to 9, x = -9 gives -12 + 12 = 0 and x = 9 gives 12 + 12 = 24, the full
            // picture width.
            cairo_matrix_init(&toPicture, 24 / box.width(), 0, 0, 16 / box.height(), -box.xMin * 24 / box.width(),
                              -box.yMin * 16 / box.height());
            cairo_pattern_set_matrix(pattern, &toPicture);
            // Repeats the border pixels beyond the picture, so smoothing at the edges does not
            // blend in transparency.
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
            cairo_set_source(cr, pattern);
            cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
            if (alpha >= 1) {
                cairo_fill(cr);
            } else {
                // cairo_fill() takes no alpha, so the box becomes the clip and the picture is
                // painted through it at the given alpha.
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
            cairo_pattern_destroy(pattern);
            cairo_destroy(cr);
            cairo_surface_destroy(target);

            FrameDiff d = compareFrames(drawn, expected, 1);
            EXPECT_EQ(d.differingShare, 0) << "up to " << d.maxChannelDiff;
            Frame blank(80, 80);
            blank.fill(0xffffffffu);
            // Keeps the comparison above from passing on two empty frames. The picture covers
            // about 36 x 24 = 864 of 6400 pixels, or 13.5%, well over the 8% asked for.
            EXPECT_GT(compareFrames(drawn, blank).differingShare, 0.08) << "the picture is drawn";
        }
    }
    cairo_surface_destroy(picture);
}

// A sheet's whole pixels go once its frames are kept as drawn: the same frame is drawn
// again without the file, a new frame reads the file again, and a frame sliding by
// parts of a pixel (drawn directly) keeps the pixels until it rests.
TEST(ImageRendering, SheetsLetTheirPixelsGoOnceTheirFramesAreKept) {
    ImageScene s;
    const std::string file = s.dir.file("sheet.png");
    rendertest::writeSolidPng(file, 20, 10, kRed, &kBlue);
    SheetOptions opts;
    opts.frames = {{0, 0, 10, 10}, {10, 0, 10, 10}};
    auto sheet = s.display.newImageSheet("sheet.png", BaseDir::Resource, opts);
    ASSERT_TRUE(sheet);
    // The bitmap object stays the same while its pixels come and go, so this one pointer can be
    // asked throughout the test.
    auto* pixels = static_cast<CairoBitmap*>(sheet->bitmap.get());
    EXPECT_TRUE(pixels->holdsPixels());
    EXPECT_EQ(s.images.cachedBytes(), 0u) << "a sheet is not kept whole";
    Image* icon = s.display.newImageFromSheet(nullptr, sheet, 1, 7, 7);
    ASSERT_NE(icon, nullptr);
    icon->x = icon->y = 20;
    icon->tint = {0.5, 1, 1, 1};
    Frame first = s.draw(2);
    EXPECT_TRUE(near(first.pixel(40, 40), 128, 0, 0, 1)) << describe(first.pixel(40, 40));
    EXPECT_FALSE(pixels->holdsPixels());

    const std::string away = s.dir.file("away.png");
    fs::rename(file, away);
    // With the file moved away the pixels could not be read again, so an identical frame must come
    // from what was kept. The tint is unchanged too.
    EXPECT_EQ(compareFrames(s.draw(2), first, 0).differingShare, 0) << "drawn from the kept frame";
    EXPECT_FALSE(pixels->holdsPixels());

    // The file has to be back before frame 2 is drawn: just frame 1 has been kept so far.
    fs::rename(away, file);
    ASSERT_TRUE(icon->setFrame(2));
    Frame second = s.draw(2);
    EXPECT_TRUE(near(second.pixel(40, 40), 0, 0, 255, 1)) << describe(second.pixel(40, 40));
    EXPECT_FALSE(pixels->holdsPixels());

    for (int step = 1; step <= 2; ++step) {
        // The centre moves to pixel 40.6 and then 41.2, off the whole pixel both times.
        icon->x = 20 + 0.3 * step;
        s.draw(2);
        EXPECT_TRUE(pixels->holdsPixels()) << "step " << step;
    }
    // Nothing moved since the last draw, which is what counts as rest: the frame can now be kept
    // at 41.2 and the pixels dropped.
    Frame rested = s.draw(2);
    EXPECT_FALSE(pixels->holdsPixels());
    EXPECT_TRUE(near(rested.pixel(41, 40), 0, 0, 255, 1)) << describe(rested.pixel(41, 40));
}

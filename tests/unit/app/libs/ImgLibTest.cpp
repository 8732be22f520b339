// The remote image pool against a loopback server that answers with pictures,
// slowly, with errors and with bytes that are not a picture: the cache in the
// temporary folder, one fetch at a time at the pool's pace on the virtual clock,
// placeholders replaced in the order they were asked for, pool switches, and
// what is kept (or not) after each kind of answer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/libs/imgLib.h"
#include "platform/net/Url.h"
#include "platform/core/Console.h"
#include "tests/support/UiTestApp.h"
#include "tests/unit/net/LoopbackServer.h"

namespace valdoria {
namespace {

namespace fs = std::filesystem;
using LoadState = ImagePoolEntry::LoadState;

constexpr const char* kPlaceholder = "icons/rating/1.png";
// The served picture: the five-star rating, 88 x 16 pixels.
constexpr double kPictureW = 88, kPictureH = 16;

// Gives the raw bytes, or an empty string when the file cannot be opened.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next line looks for the file. An existing file is overwritten.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Two kinds of time meet here. Pool checks run on the virtual clock and move only with tick() or
// advance(), while transfers run in real time against the server and are delivered by arrive(). A
// test therefore ticks to start a fetch and then waits for its arrival.
class ImgLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = readFile(testing::builtResources() + "/icons/rating/5.png");
        // A fatal failure here keeps the test body from running, so no test compares against an
        // empty picture.
        ASSERT_FALSE(picture.empty());
        // Wraps each route so that its path is logged before it is answered; a request counts as
        // soon as it arrives, even if its answer is held back.
        auto serve = [this](const std::string& pattern, auto answer) {
            server.server.Get(pattern, [this, answer](const httplib::Request& req, httplib::Response& res) {
                {
                    // The inner block frees the lock before the answer is made. A slow answer
                    // would otherwise hold it while waiting, and requested() would block the test
                    // thread that has to release it.
                    std::lock_guard lock(mutex);
                    requests.push_back(req.path);
                }
                answer(res);
            });
        };
        serve(R"(/pic/.*)", [this](httplib::Response& res) { res.set_content(picture, "image/png"); });
        serve(R"(/slow/.*)", [this](httplib::Response& res) {
            // Parks the answer until release(), so a test can act while the download is surely
            // under way.
            server.hold();
            res.set_content(picture, "image/png");
        });
        serve(R"(/missing/.*)", [](httplib::Response& res) {
            // The error carries a body, so there are bytes that could wrongly be kept as a
            // picture.
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // The status is a plain 200 here, so only the content can tell that this is no picture.
        serve(R"(/text/.*)", [](httplib::Response& res) { res.set_content("<html>a page</html>", "text/html"); });
        // Answers with an error until the test mends it.
        serve(R"(/flaky/.*)", [this](httplib::Response& res) {
            if (flakyMended) {
                res.set_content(picture, "image/png");
            } else {
                res.status = 503;
            }
        });
        // The routes are all registered before the server starts to listen.
        server.start();
        previousSink = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
        imgLib = std::make_unique<ImgLib>(d.sys(), d.ui(), *d.app->appProps);
        imgLib->setCurrentPoolId("POI");
    }
    // Held answers are let go first so that the server's handlers can finish. The pool goes next,
    // while the system, UI and properties it was built on are still alive and its messages still
    // reach the captured console.
    void TearDown() override {
        server.release();
        imgLib.reset();
        platform::setConsoleSink(previousSink);
    }

    // Adds a picture in a 360 by 160 box and notes its cache name, so that later calls can name it
    // by its last path element alone. The address must not be empty, because the optional name is
    // read unchecked.
    platform::Group* add(const std::string& path, bool maxBox = true, const std::string& pool = "POI") {
        const std::string url = server.url(path);
        // Two addresses with the same last element share one key here, and the later one wins.
        cacheNames[platform::lastPathElement(url)] = *ImgLib::cacheNameOf(url);
        return imgLib->addImage(url, pool, 360, 160, kPlaceholder, maxBox);
    }
    // The cache name of the picture last added with that last path element, or of
    // "/pic/<name>" before any was.
    std::string cacheName(const std::string& name) {
        // The fallback lets a test write a cache file before adding the picture, but only for
        // addresses under /pic/. For a /slow/ or /flaky/ picture the name is right only after
        // add().
        auto it = cacheNames.find(name);
        return it != cacheNames.end() ? it->second : *ImgLib::cacheNameOf(server.url("/pic/" + name));
    }
    // Throws when the pool or the picture is unknown, so a wrong name fails the test instead of
    // creating an entry.
    ImagePoolEntry& entry(const std::string& name, const std::string& pool = "POI") {
        return imgLib->imgPool.at(pool).at(cacheName(name));
    }
    std::vector<std::string> requested() {
        // Returns a copy made under the lock, since the server's threads append while the test
        // reads.
        std::lock_guard lock(mutex);
        return requests;
    }
    // Moves the virtual clock by one check of the pool.
    void tick() { d.driver->advance(ImgLib::kCheckIntervalMs); }
    // Delivers the finished download of name (real time, bounded; the clock stays).
    bool arrive(const std::string& name, const std::string& pool = "POI") {
        // Done is reached after a failed answer as well, so true means that the fetch is over, not
        // that a picture came.
        return net_test::pumpUntil(d.sys().loop(),
                                   [&] { return entry(name, pool).loading == LoadState::Done; });
    }
    fs::path temp(const std::string& name) { return d.sys().folders().temporary / name; }
    // The cache file of a picture named as entry() names it.
    fs::path cached(const std::string& name) { return temp(cacheName(name)); }

    // Picture and placeholder are told apart by the kind of the single child: a Container frames a
    // picture, a Group holds a placeholder. Requiring exactly one child also proves that the one
    // replaced the other and was not laid over it.
    static bool showsPicture(const platform::Group* g) {
        return g->numChildren() == 1 && g->child(0)->kind() == platform::ObjectKind::Container;
    }
    static bool showsPlaceholder(const platform::Group* g) {
        return g->numChildren() == 1 && g->child(0)->kind() == platform::ObjectKind::Group;
    }
    // The casts are unchecked; call this only once showsPicture() holds.
    static const platform::Image* pictureOf(const platform::Group* g) {
        auto* frame = static_cast<const platform::Container*>(g->child(0));
        return static_cast<const platform::Image*>(frame->child(0));
    }

    // Declared first, so it goes last: transfers still waiting on it end with the client.
    net_test::LoopbackServer server;
    // Declared before imgLib, which works on its system and UI and so must be destroyed first.
    testing::UiDriver d;
    std::unique_ptr<ImgLib> imgLib;
    std::string picture;
    // Guards requests, which the server's threads write and the test thread reads.
    std::mutex mutex;
    std::vector<std::string> requests;
    // Atomic because the test sets it while a server thread may read it.
    std::atomic<bool> flakyMended{false};
    std::vector<std::string> console;
    platform::ConsoleSink previousSink;
    // Last path element to cache name, filled by add() and read by cacheName().
    std::map<std::string, std::string> cacheNames;
};

TEST(ImgLibNames, EveryAddressHasItsOwnPlainCacheNameKeepingAPlainExtension) {
    // Pairs that a name built from the last element alone would merge, such as two folders holding
    // place-12.jpg or b.jpg with v=2 and v=3, and endings that are no usable file name: an encoded
    // slash, a trailing slash, no path, two dots, a backslash.
    const char* addresses[] = {
        "https://pics.example/a/b/place-12.jpg", "https://pics.example/zzz/place-12.jpg",
        "http://pics.example/a/b.jpg?v=2#top",   "http://pics.example/a/b.jpg?v=3#top",
        "http://pics.example/b%2Fc.jpg",         "http://pics.example/a/",
        "http://pics.example",                   "http://pics.example/a/..",
        "http://pics.example/a\\b.jpg",          "http://pics.example/a/photo.j$g",
    };
    std::set<std::string> names;
    for (const char* url : addresses) {
        SCOPED_TRACE(url);
        auto name = ImgLib::cacheNameOf(url);
        ASSERT_TRUE(name);
        // The name is joined to the temporary folder, so it must be a single path element that
        // cannot lead out of it.
        EXPECT_TRUE(platform::isPlainFileName(*name));
        EXPECT_EQ(ImgLib::cacheNameOf(url), name) << "the same address, the same file";
        names.insert(*name);
    }
    // Ten addresses must leave ten names in the set; any collision would make it smaller.
    EXPECT_EQ(names.size(), std::size(addresses)) << "addresses that end alike share no file";
    struct Case {
        const char* url;
        std::string extension;
    };
    for (const Case& c : {Case{"https://pics.example/a/b/place-12.jpg", ".jpg"}, Case{"http://pics.example/a/b.jpeg?v=2", ".jpeg"},
                          Case{"http://pics.example/a/", ""}, Case{"http://pics.example/a/photo.j$g", ""},
                          Case{"http://pics.example/a/archive.tar-gz-x", ""}}) {
        const std::string name = *ImgLib::cacheNameOf(c.url);
        // Takes everything from the first dot, or nothing when there is no dot. The rest of the
        // name may thus hold no dot of its own: "x.jpg" gives ".jpg", while "a.b.jpg" would give
        // ".b.jpg" and fail.
        EXPECT_EQ(name.substr(name.find_first_of('.') == std::string::npos ? name.size() : name.find_first_of('.')),
                  c.extension)
            << c.url;
    }
    EXPECT_FALSE(ImgLib::cacheNameOf(""));
}

TEST_F(ImgLibTest, CachedPictureShowsAtOnceScaledIntoItsBoxWithoutARequest) {
    // Written before the picture is added, so addImage can place it at once without the pool
    // running.
    writeFile(cached("cached.png"), picture);
    platform::Group* cover = add("/pic/cached.png", true);
    ASSERT_TRUE(showsPicture(cover));
    EXPECT_EQ(entry("cached.png").loading, LoadState::Done);
    auto* frame = static_cast<const platform::Container*>(cover->child(0));
    EXPECT_DOUBLE_EQ(frame->width(), 360);
    EXPECT_DOUBLE_EQ(frame->height(), 160);
    const platform::Image* img = pictureOf(cover);
    // The larger ratio wins so that the box is covered: 360 / 88 is about 4.09 and 160 / 16 is 10,
    // so the scale is 10. The picture becomes 880 by 160, centred in a frame that stays 360 wide.
    EXPECT_DOUBLE_EQ(img->xScale, std::max(360 / kPictureW, 160 / kPictureH));
    EXPECT_DOUBLE_EQ(img->x, 180);
    EXPECT_DOUBLE_EQ(img->y, 80);

    // Without maxBox the height fills the box's height.
    platform::Group* fitted = add("/pic/cached.png", false);
    // Here the height alone decides: 160 / 16 = 10.
    EXPECT_DOUBLE_EQ(pictureOf(fitted)->yScale, 160 / kPictureH);

    // Another address that ends in the same name is another picture: it is not taken from that file.
    EXPECT_TRUE(showsPlaceholder(imgLib->addImage(server.url("/other/folder/cached.png"), "POI", 50, 50, kPlaceholder, true)));

    imgLib->startProcess();
    d.driver->advance(1000);
    EXPECT_TRUE(requested().empty());
}

TEST_F(ImgLibTest, EmptyAddressGivesAnEmptyGroupAndNoEntry) {
    // A missing address and an empty one are treated alike: the caller still gets a group it can
    // place, with nothing in it and nothing queued.
    EXPECT_EQ(imgLib->addImage(std::nullopt, "POI", 10, 10, kPlaceholder, true)->numChildren(), 0u);
    EXPECT_EQ(imgLib->addImage(std::string(), "POI", 10, 10, kPlaceholder, true)->numChildren(), 0u);
    EXPECT_TRUE(imgLib->imgPool.at("POI").empty());
}

TEST_F(ImgLibTest, PlaceholderIsCentredTintedAndTheBoxIsFilled) {
    platform::Group* g = add("/pic/new.png");
    ASSERT_TRUE(showsPlaceholder(g));
    auto* holder = static_cast<const platform::Group*>(g->child(0));
    ASSERT_EQ(holder->numChildren(), 2u);
    // The icon is the second child, drawn over the first.
    auto* icon = static_cast<const platform::Image*>(holder->child(1));
    EXPECT_DOUBLE_EQ(icon->width(), ImgLib::kPlaceholderSize);
    EXPECT_DOUBLE_EQ(icon->x, 180);
    EXPECT_DOUBLE_EQ(icon->y, 80);
    EXPECT_EQ(icon->tint, d.ui().stdDisplayText);
    // The group has the full size of its box already, so a layout does not shift when the picture
    // arrives.
    EXPECT_DOUBLE_EQ(g->width(), 360);
    EXPECT_DOUBLE_EQ(g->height(), 160);
    // Adding is enough to queue the picture; startProcess() only sets the checks going.
    EXPECT_EQ(entry("new.png").loading, LoadState::Queued);
}

TEST_F(ImgLibTest, OneFetchAtATimeEveryCheckAndPlaceholdersReplacedInOrder) {
    // The first answer is slow: nothing else starts while it is on its way.
    std::vector<platform::Group*> groups{add("/slow/p0.png")};
    for (int i = 1; i < 10; ++i) groups.push_back(add("/pic/p" + std::to_string(i) + ".png"));
    imgLib->startProcess();
    // One millisecond short of the first check. The tick that follows ends one short of the
    // second, so exactly one check runs.
    d.driver->advance(ImgLib::kCheckIntervalMs - 1);
    EXPECT_TRUE(requested().empty());
    tick();
    // Waits in real time until the server has the request; the virtual clock says nothing about
    // that.
    ASSERT_TRUE(server.waitUntilHolding());
    EXPECT_EQ(entry("p0.png").loading, LoadState::Loading);
    // Five more checks pass while the first answer is held, and none of them may start a second
    // fetch.
    d.driver->advance(5 * ImgLib::kCheckIntervalMs);
    EXPECT_EQ(requested().size(), 1u);
    server.release();
    ASSERT_TRUE(arrive("p0.png"));
    EXPECT_TRUE(showsPicture(groups[0]));

    for (int i = 1; i < 10; ++i) {
        // On entering round i exactly i requests have been made, p0 up to the one before this
        // name. The arrival that ended the last round added none.
        const std::string name = "p" + std::to_string(i) + ".png";
        // The arrival of the previous one starts nothing by itself: the next check does.
        EXPECT_EQ(requested().size(), static_cast<size_t>(i));
        EXPECT_TRUE(showsPlaceholder(groups[i])) << name;
        tick();
        ASSERT_TRUE(arrive(name)) << name;
        EXPECT_TRUE(showsPicture(groups[i])) << name;
        if (i + 1 < 10) {
            EXPECT_TRUE(showsPlaceholder(groups[i + 1]));
        }
    }
    // The log must match the order of adding, not merely the number of pictures.
    std::vector<std::string> expected{"/slow/p0.png"};
    for (int i = 1; i < 10; ++i) expected.push_back("/pic/p" + std::to_string(i) + ".png");
    EXPECT_EQ(requested(), expected);
    EXPECT_TRUE(fs::exists(cached("p9.png")));
    // Downloads are staged in a folder of their own and appear under the cache name only when
    // complete; none may be left behind.
    EXPECT_TRUE(fs::is_empty(temp(ImgLib::kStagingFolder)));
}

TEST_F(ImgLibTest, BadAnswersLeaveThePlaceholderAndNothingInTheCache) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/missing/gone.png", "gone.png"},   // 404
        {"/text/page.png", "page.png"},      // 200 with a web page
        {"/flaky/later.png", "later.png"},   // 503
    };
    std::vector<platform::Group*> groups;
    // Added in the order of the table, so tick number i fetches case i.
    for (const auto& c : cases) groups.push_back(add(c.path));
    imgLib->startProcess();
    for (size_t i = 0; i < std::size(cases); ++i) {
        tick();
        // Every bad answer still ends in Done. An entry left in Loading would hold up the rest of
        // the queue.
        ASSERT_TRUE(arrive(cases[i].name)) << cases[i].path;
        EXPECT_TRUE(showsPlaceholder(groups[i])) << cases[i].path;
        EXPECT_FALSE(fs::exists(cached(cases[i].name))) << cases[i].path;
    }
    EXPECT_TRUE(fs::is_empty(temp(ImgLib::kStagingFolder)));
    d.driver->advance(10 * ImgLib::kCheckIntervalMs);
    EXPECT_EQ(requested().size(), std::size(cases));  // done means done: no retry by itself

    // The next building of the screen tries again, and gets the picture this time.
    flakyMended = true;
    // Adding the same address again puts the finished entry back in the queue, and as nothing else
    // waits there, one tick fetches it.
    platform::Group* again = add("/flaky/later.png");
    tick();
    ASSERT_TRUE(arrive("later.png"));
    EXPECT_TRUE(showsPicture(again));
    EXPECT_TRUE(fs::exists(cached("later.png")));
}

TEST_F(ImgLibTest, CachedFileThatNoLongerDecodesIsRemovedAndFetchedAgain) {
    // The name is right but the bytes do not decode, so finding the file is not enough to count as
    // cached.
    writeFile(cached("broken.png"), "half a picture");
    platform::Group* g = add("/pic/broken.png");
    EXPECT_TRUE(showsPlaceholder(g));
    // The bad file goes as soon as the picture is added, before any check runs, and the entry is
    // queued like a new one.
    EXPECT_FALSE(fs::exists(cached("broken.png")));
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(arrive("broken.png"));
    EXPECT_TRUE(showsPicture(g));
    // The file now holds the served bytes exactly, so nothing of the old content is left.
    EXPECT_EQ(readFile(cached("broken.png")), picture);
}

TEST_F(ImgLibTest, OnlyHttpAddressesAreFetched) {
    // A foreign scheme, a local file, a relative path and a script address: each gets its
    // placeholder and an entry, but no request.
    for (const char* url : {"ftp://127.0.0.1/x/a.png", "file:///etc/b.png", "pictures/c.png", "javascript:d.png"}) {
        platform::Group* g = imgLib->addImage(std::string(url), "POI", 100, 100, kPlaceholder, true);
        EXPECT_TRUE(showsPlaceholder(g)) << url;
    }
    // An entry without a loading state is not in the queue at all, which is not the same as Queued
    // or Done; the checks pass it by.
    for (const auto& [key, e] : imgLib->imgPool.at("POI")) EXPECT_FALSE(e.loading.has_value()) << key;
    imgLib->startProcess();
    d.driver->advance(5 * ImgLib::kCheckIntervalMs);
    EXPECT_TRUE(requested().empty());
}

TEST_F(ImgLibTest, AnAddressWithoutAFileNameIsKeptUnderItsOwnName) {
    // The address ends in a slash and so has no last element to go by. The test works with
    // cacheNameOf() directly instead of add() and entry().
    const std::string url = server.url("/pic/");
    platform::Group* g = imgLib->addImage(url, "POI", 100, 100, kPlaceholder, true);
    const std::string name = *ImgLib::cacheNameOf(url);
    // The entry stores the same name it is filed under in the pool.
    EXPECT_EQ(imgLib->imgPool.at("POI").at(name).name, name);
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(net_test::pumpUntil(d.sys().loop(),
                                    [&] { return imgLib->imgPool.at("POI").at(name).loading == LoadState::Done; }));
    EXPECT_TRUE(showsPicture(g));
    EXPECT_TRUE(fs::exists(temp(name)));
    EXPECT_TRUE(fs::is_empty(temp(ImgLib::kStagingFolder)));
}

TEST_F(ImgLibTest, OfflineModeShowsOnlyCachedPictures) {
    // Set after the pool was built, so the pool has to look at the property while it works and not
    // only when it is made.
    d.app->appProps->set("offlineMode", "yes");
    writeFile(cached("kept.png"), picture);
    platform::Group* kept = add("/pic/kept.png");
    platform::Group* missing = add("/pic/missing.png");
    EXPECT_TRUE(showsPicture(kept));
    EXPECT_TRUE(showsPlaceholder(missing));
    // Left without a loading state, so the checks below have nothing to fetch, and the missing
    // picture keeps its placeholder.
    EXPECT_FALSE(entry("missing.png").loading.has_value());
    imgLib->startProcess();
    d.driver->advance(5 * ImgLib::kCheckIntervalMs);
    EXPECT_TRUE(requested().empty());
}

TEST_F(ImgLibTest, ScreenHiddenDuringTheDownloadCachesWithoutPlacing) {
    platform::Group* g = add("/slow/late.png");
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(server.waitUntilHolding());
    // Stops the checks while a transfer is under way. The transfer itself goes on and its file is
    // kept; only the placing is dropped.
    imgLib->endProcess();
    EXPECT_FALSE(imgLib->imgTimerId);
    server.release();
    ASSERT_TRUE(arrive("late.png"));
    // The group is still on the display, so it is endProcess() and not a lost group that keeps the
    // picture out.
    EXPECT_TRUE(showsPlaceholder(g));
    EXPECT_TRUE(fs::exists(cached("late.png")));
    // The next building of the screen shows it from the cache at once.
    EXPECT_TRUE(showsPicture(add("/slow/late.png")));
    // The second add used the cached file, so the server saw the address once.
    EXPECT_EQ(requested().size(), 1u);
}

TEST_F(ImgLibTest, GroupRemovedDuringTheDownloadGetsNothing) {
    platform::Group* g = add("/slow/gone.png");
    platform::Group* detached = add("/pic/detached.png");
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(server.waitUntilHolding());
    // The group is destroyed here and g dangles from now on; the checks that follow look only at
    // the cache.
    g->removeSelf();
    server.release();
    ASSERT_TRUE(arrive("gone.png"));
    EXPECT_TRUE(fs::exists(cached("gone.png")));

    // A group taken off the display (but still alive) gets nothing either.
    auto owned = detached->parent()->release(detached);
    // This fetch starts only after its group has left the display: the entry is still served, for
    // the sake of the cache.
    tick();
    ASSERT_TRUE(arrive("detached.png"));
    EXPECT_TRUE(showsPlaceholder(detached));
    EXPECT_TRUE(fs::exists(cached("detached.png")));
}

TEST_F(ImgLibTest, RebuildingDuringTheDownloadKeepsItGoingForTheNewGroup) {
    add("/slow/rebuilt.png");
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(server.waitUntilHolding());
    // The second add meets an entry that is already loading. It must not go back to Queued, or the
    // next check would fetch the file again; the new group simply becomes the one to fill.
    platform::Group* rebuilt = add("/slow/rebuilt.png");
    EXPECT_EQ(entry("rebuilt.png").loading, LoadState::Loading);
    server.release();
    ASSERT_TRUE(arrive("rebuilt.png"));
    EXPECT_TRUE(showsPicture(rebuilt));
    d.driver->advance(5 * ImgLib::kCheckIntervalMs);
    EXPECT_EQ(requested().size(), 1u);
}

TEST_F(ImgLibTest, OnlyTheCurrentPoolIsFetchedAndAPoolSwitchKeepsTheQueue) {
    platform::Group* first = add("/pic/a1.png");
    platform::Group* second = add("/pic/a2.png");
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(arrive("a1.png"));
    EXPECT_TRUE(showsPicture(first));
    // The screen is left with a2 still queued; the entry outlives the switch.
    imgLib->endProcess();

    // Another screen with its own pool: only its picture is fetched.
    imgLib->setCurrentPoolId("CIRCUIT");
    platform::Group* other = add("/pic/c1.png", true, "CIRCUIT");
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(arrive("c1.png", "CIRCUIT"));
    EXPECT_TRUE(showsPicture(other));
    d.driver->advance(5 * ImgLib::kCheckIntervalMs);
    // Five checks on the other pool did not touch a2, although it was queued before c1.
    EXPECT_EQ(requested(), (std::vector<std::string>{"/pic/a1.png", "/pic/c1.png"}));
    EXPECT_EQ(entry("a2.png").loading, LoadState::Queued);
    imgLib->endProcess();

    // Back to the first pool: the entry still queued is fetched into the cache, not shown.
    imgLib->setCurrentPoolId("POI");
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(arrive("a2.png"));
    // The group is still displayed, but endProcess() cut its link to the entry, so the arriving
    // file only goes into the cache.
    EXPECT_TRUE(showsPlaceholder(second));
    EXPECT_TRUE(fs::exists(cached("a2.png")));
    imgLib->endProcess();
}

TEST_F(ImgLibTest, SameFileInTwoPoolsIsFetchedOnce) {
    add("/slow/shared.png");
    imgLib->startProcess();
    tick();
    ASSERT_TRUE(server.waitUntilHolding());
    // Ends the checks of the first pool while its download stays on the way.
    imgLib->endProcess();

    // The next screen wants the same file while the first download is still on its way:
    // it waits instead of downloading it a second time, then takes it from the cache.
    imgLib->setCurrentPoolId("CIRCUIT");
    platform::Group* g = add("/slow/shared.png", true, "CIRCUIT");
    imgLib->startProcess();
    d.driver->advance(5 * ImgLib::kCheckIntervalMs);
    // The address is the same, so both pools use the same cache name, and the second entry stays
    // queued for as long as that file is being fetched.
    EXPECT_EQ(entry("shared.png", "CIRCUIT").loading, LoadState::Queued);
    server.release();
    // Waits on the entry of the first pool, the one that owns the transfer.
    ASSERT_TRUE(arrive("shared.png"));
    tick();
    // Done right after the tick, with no waiting on the network: the check found the file in the
    // cache.
    EXPECT_EQ(entry("shared.png", "CIRCUIT").loading, LoadState::Done);
    EXPECT_TRUE(showsPicture(g));
    EXPECT_EQ(requested().size(), 1u);
}

TEST_F(ImgLibTest, FlushDeletesThePoolsFilesAndThePool) {
    writeFile(cached("one.png"), picture);
    // Written to the cache but never added to the pool, so the flush must leave it alone.
    writeFile(cached("kept.png"), picture);
    add("/pic/one.png");
    // An entry with no file yet; flushing has to cope with having nothing to delete for it.
    add("/pic/two.png");
    imgLib->flushAllImages("POI");
    // The pool itself disappears from the map; it is not just emptied.
    EXPECT_FALSE(imgLib->imgPool.contains("POI"));
    EXPECT_FALSE(fs::exists(cached("one.png")));
    EXPECT_TRUE(fs::exists(cached("kept.png")));
}

}  // namespace
}  // namespace valdoria

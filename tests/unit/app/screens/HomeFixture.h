#pragma once
// The whole guide on the headless driver over the content the update tests generate
// and serve (scale 1, fixed seed): each test gets its own site on the content server
// and boots on a phone or a tablet, upright or turned, in a language and a scheme,
// with the content of an earlier run installed (its stamps, its versions file) or
// with nothing installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Guide.h"
#include "app/render/renderLists.h"
#include "app/screens/home.h"
#include "platform/host/Flow.h"
#include "platform/render/Frame.h"
#include "platform/testing/Driver.h"
#include "platform/widget/ScrollView.h"
#include "tests/unit/app/database/UpdateFixture.h"

namespace home_test {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr const char* kHome = "screens.home";
inline const fs::path kFlows = fs::path(VALDORIA_SOURCE_DIR) / "tests/unit/app/screens/flows";
inline const fs::path kReferences = fs::path(VALDORIA_SOURCE_DIR) / "tests/e2e/reference";
// Share of pixels allowed to differ beyond the channel threshold (anti-aliasing noise).
inline constexpr double kMaxDifferingShare = 0.002;

// The item ids a list shows, in row order (the show-more row has none); none without a list.
inline std::vector<std::string> listedIds(const valdoria::ItemListView* list) {
    std::vector<std::string> ids;
    for (size_t i = 1; list && i <= list->getNumRows(); ++i) {
        if (auto at = list->itemAt(i)) ids.push_back((*list->listParams().itemTable)[*at - 1].id);
    }
    return ids;
}

struct Boot {
    std::string language = "fr";
    std::string device = "phone";
    bool landscape = false;
    std::string scheme = "dark";
    bool installed = true;
    std::string now = update_test::kNow;
    json settings = json::object();     // more of the settings store of the earlier run
    json preferences = json::object();  // the user-preference store of the earlier run
    // The versions file of the earlier run and its stamps; nothing: what the site serves now.
    std::optional<json> installedVersions;
    // Files of the earlier run copied into its documents folder (the user databases).
    std::vector<fs::path> carriedFiles;
    // Where the content is fetched; nothing: the test's site.
    std::optional<std::string> contentBase;
    // More launch settings (the backend's address and keys).
    json launch = json::object();
    // Writes more files of the earlier run into its documents folder.
    std::function<void(const fs::path& documents)> prepare;
    // Whether boot waits until the guide is idle; else the clock stays where start-up left it.
    bool settle = true;

    Boot& in(std::string lang) {
        language = std::move(lang);
        return *this;
    }
    Boot& on(std::string deviceName, bool turned = false) {
        device = std::move(deviceName);
        landscape = turned;
        return *this;
    }
    Boot& withScheme(std::string name) {
        scheme = std::move(name);
        return *this;
    }
    Boot& at(std::string localTime) {
        now = std::move(localTime);
        return *this;
    }
    Boot& withNothingInstalled() {
        installed = false;
        return *this;
    }
    Boot& withPreferences(json stored) {
        preferences = std::move(stored);
        return *this;
    }
    Boot& withSettings(json more) {
        settings = std::move(more);
        return *this;
    }
    Boot& carrying(std::vector<fs::path> files) {
        carriedFiles = std::move(files);
        return *this;
    }
    Boot& afterVersions(json earlier) {
        installedVersions = std::move(earlier);
        return *this;
    }
    Boot& launching(json more) {
        launch = std::move(more);
        return *this;
    }
    Boot& unsettled() {
        settle = false;
        return *this;
    }
    Boot& preparing(std::function<void(const fs::path&)> write) {
        prepare = std::move(write);
        return *this;
    }
    Boot& fetchingFrom(std::string base) {
        contentBase = std::move(base);
        return *this;
    }
};

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console.push_back(line); });
        site = std::make_unique<update_test::Site>("home" + std::to_string(++siteCounter_));
    }
    void TearDown() override {
        driver.reset();
        site.reset();
        platform::setConsoleSink(previousSink_);
    }

    platform::Driver& boot(const Boot& b = {}) {
        driver.reset();
        platform::DriverOptions options;
        options.device = b.device;
        options.landscape = b.landscape;
        options.language = b.language;
        options.now = b.now;
        options.resourceDir = fs::path(VALDORIA_BINARY_DIR) / "resources";
        options.settings["contentBase"] = b.contentBase.value_or(site->base());
        for (const auto& [key, value] : b.launch.items()) options.settings[key] = value;
        json stored = b.settings;
        stored["language"] = b.language;
        stored["displayedTheme"] = b.scheme;
        json versions = b.installedVersions.value_or(site->versions);
        options.beforeStart = [b, stored, versions](platform::System& sys) mutable {
            const fs::path& docs = sys.folders().documents;
            if (b.installed) update_test::installEarlierRun(docs, b.language, versions, stored);
            std::ofstream(docs / "appSettings.params") << stored.dump();
            if (!b.preferences.empty()) std::ofstream(docs / "userPref.params") << b.preferences.dump();
            for (const fs::path& file : b.carriedFiles) fs::copy_file(file, docs / file.filename());
            if (b.prepare) b.prepare(docs);
        };
        driver = std::make_unique<platform::Driver>(valdoria::makeGuide, std::move(options));
        if (b.settle) driver->idle();
        return *driver;
    }

    valdoria::Guide& guide() { return static_cast<valdoria::Guide&>(driver->app()); }
    platform::System& sys() { return driver->system(); }
    platform::SceneManager& scenes() { return sys().scenes(); }
    std::string current() { return scenes().currentSceneName(); }
    valdoria::Home* home() { return dynamic_cast<valdoria::Home*>(scenes().getScene(kHome)); }
    valdoria::Screen* screen(const std::string& name) {
        return dynamic_cast<valdoria::Screen*>(scenes().getScene(name));
    }
    std::string text(const std::string& key) { return guide().localization->get(key).value_or(key); }

    // The named button of the home screen, or nullptr.
    const platform::DisplayObject* named(const std::string& name) {
        valdoria::Home* h = home();
        return h && h->sceneGroup ? find(*h->sceneGroup, name) : nullptr;
    }
    static const platform::DisplayObject* find(const platform::Group& group, const std::string& name) {
        for (const auto& child : group.children()) {
            if (child->name == name) return child.get();
            if (auto* inner = dynamic_cast<const platform::Group*>(child.get())) {
                if (auto* found = find(*inner, name)) return found;
            }
        }
        return nullptr;
    }
    // Taps a button of the shown pane's scroll view, scrolling the pane first so that it is in view.
    // With untilIdle, the change it starts runs to its end.
    void tapInPane(const std::string& name, bool untilIdle = true) {
        const platform::DisplayObject* button = named(name);
        ASSERT_NE(button, nullptr) << name;
        home()->paneScrollView()->setContentPosition({0, -button->y});
        driver->tap(*button);
        if (untilIdle) driver->idle();
    }
    void tapTile(const std::string& name) { tapInPane("home.tile." + name); }
    // Taps an object, first scrolling the scroll view it lies in (if any) to bring it near the top.
    void tapInView(const platform::DisplayObject& obj) {
        for (const platform::DisplayObject* p = obj.parent(); p; p = p->parent()) {
            if (auto* view = dynamic_cast<const platform::ScrollView*>(p)) {
                const_cast<platform::ScrollView*>(view)->setContentPosition({0, -obj.y});
                break;
            }
        }
        driver->tap(obj);
        driver->idle();
    }
    // Goes back and lets the change end.
    void back() {
        ASSERT_TRUE(driver->back()) << "on " << current();
        driver->idle();
    }
    // Lets the change end (the effects take half a second at most).
    void settle() {
        driver->advance(kPastEffectMs);
        driver->idle();
    }
    std::vector<json> analytics(const std::string& name) {
        std::vector<json> events;
        for (auto& call : sys().recorder().callsOf("analytics.logEvent")) {
            if (call.value("name", "") == name) events.push_back(call);
        }
        return events;
    }
    std::optional<platform::AlertInfo> alert() { return sys().native().currentAlert(); }
    // How often this test's site was asked for its versions file.
    int versionFetches() {
        int n = 0;
        for (const auto& target : update_test::content().server->requests()) {
            if (target.rfind(site->versionsPath(), 0) == 0) ++n;
        }
        return n;
    }

    // Runs a flow file of kFlows on the booted guide; its snapshots go to snapshots().
    ::testing::AssertionResult runFlow(const std::string& file) { return runFlowFrom(kFlows, file); }
    // The same for a flow file of another folder.
    ::testing::AssertionResult runFlowFrom(const fs::path& folder, const std::string& file) {
        std::ifstream in(folder / file);
        std::stringstream source;
        source << in.rdbuf();
        std::string error;
        auto steps = platform::parseFlow(source.str(), error);
        if (!steps) return ::testing::AssertionFailure() << file << ": " << error;
        std::ostringstream out;
        platform::FlowRunner runner(driver->host(), platform::FlowOptions{snapshots().string()}, out);
        if (!runner.run(*steps)) return ::testing::AssertionFailure() << file << ":\n" << out.str();
        return ::testing::AssertionSuccess();
    }
    fs::path snapshots() { return driver->root() / "snapshots"; }
    // Saves the frame shown now among the flows' snapshots.
    void takeSnapshot(const std::string& file) {
        fs::create_directories(snapshots());
        ASSERT_TRUE(driver->snapshot().savePng((snapshots() / file).string()));
    }

    // Holds a snapshot of the flows against its reviewed reference kReferences/<folder>/<name>.png;
    // with VALDORIA_WRITE_REFERENCES set it writes the reference instead, to be looked at before
    // it is committed.
    void expectLikeReference(const std::string& shot, const std::string& folder, const std::string& name) {
        SCOPED_TRACE(folder + "/" + name);
        const fs::path reference = kReferences / folder / (name + ".png");
        auto frame = platform::Frame::loadPng((snapshots() / shot).string());
        ASSERT_TRUE(frame) << "no snapshot " << shot;
        if (std::getenv("VALDORIA_WRITE_REFERENCES")) {
            fs::create_directories(reference.parent_path());
            ASSERT_TRUE(frame->savePng(reference.string()));
            return;
        }
        auto expected = platform::Frame::loadPng(reference.string());
        ASSERT_TRUE(expected) << "no reference " << reference;
        auto diff = platform::compareFrames(*frame, *expected);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_LE(diff.differingShare, kMaxDifferingShare) << "see " << (snapshots() / shot);
    }
    // "fr-phone-portrait-dark": how a reference names the boot it was taken on.
    static std::string runName(const Boot& b) {
        return b.language + "-" + b.device + (b.landscape ? "-landscape-" : "-portrait-") + b.scheme;
    }

    static constexpr double kPastEffectMs = 600;

    std::unique_ptr<update_test::Site> site;
    std::unique_ptr<platform::Driver> driver;
    std::vector<std::string> console;

private:
    platform::ConsoleSink previousSink_;
    static inline int siteCounter_ = 0;
};

}  // namespace home_test

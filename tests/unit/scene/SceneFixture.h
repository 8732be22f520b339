#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"

namespace platform::test {

// A scene that writes every event it gets into a shared log as "name event phase"
// and runs an optional hook for it, so tests can act from inside handlers.
class RecordingScene : public Scene {
public:
    using Hook = std::function<void(RecordingScene&, const SceneEvent&)>;

    RecordingScene(std::vector<std::string>& log, std::map<std::string, Hook>& hooks, int& destructed)
        : log_(log), hooks_(hooks), destructed_(destructed) {}
    ~RecordingScene() override { ++destructed_; }

    void onCreate(const SceneEvent& e) override { handle(e); }
    void onShow(const SceneEvent& e) override { handle(e); }
    void onHide(const SceneEvent& e) override { handle(e); }
    void onDestroy(const SceneEvent& e) override { handle(e); }

    std::vector<SceneEvent> events;

private:
    void handle(const SceneEvent& e) {
        events.push_back(e);
        std::string entry = name() + " " + e.name + (e.phase.empty() ? "" : " " + e.phase);
        log_.push_back(entry);
        // A hook keyed "B show did" runs for that event only.
        if (auto it = hooks_.find(entry); it != hooks_.end()) it->second(*this, e);
    }

    std::vector<std::string>& log_;
    std::map<std::string, Hook>& hooks_;
    int& destructed_;
};

class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kWidth = 320, kHeight = 480;
    // Longer than any change in these tests: a change still running after it is stuck.
    static constexpr double kSettleLimitMs = 10000;

    SceneFixture() {
        loop.startFrames();
        scenes.onConsoleLine = [this](const std::string& line) { console.push_back(line); };
        for (const char* name : {"A", "B", "C", "O"}) {
            scenes.registerScene(name, [this] { return std::make_unique<RecordingScene>(log, hooks, destructed); });
        }
    }

    RecordingScene* scene(const std::string& name) { return static_cast<RecordingScene*>(scenes.getScene(name)); }

    void frame() {
        clock.advance(EventLoop::kFrameIntervalMs);
        loop.runDue();
    }
    void runUntil(double untilMs) {
        while (clock.nowMs() < untilMs) frame();
    }
    // Runs frames until no change is running.
    void settle() {
        const double limit = clock.nowMs() + kSettleLimitMs;
        while (scenes.busy() && clock.nowMs() < limit) frame();
        ASSERT_FALSE(scenes.busy()) << "a scene change never ended";
    }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    // The live scenes among A, B and C whose views are drawn.
    std::vector<std::string> visibleViews() {
        std::vector<std::string> out;
        for (const char* name : {"A", "B", "C"}) {
            if (Scene* s = scenes.getScene(name); s && s->view().isVisible) out.push_back(name);
        }
        return out;
    }

    VirtualClock clock;
    EventLoop loop{clock};
    Stage stage{kWidth, kHeight};
    Transitions transitions{loop};
    SceneManager scenes{stage, loop, transitions};

    std::vector<std::string> log;
    std::map<std::string, RecordingScene::Hook> hooks;
    std::vector<std::string> console;
    int destructed = 0;
};

using Log = std::vector<std::string>;

}  // namespace platform::test

#pragma once
// Everything the device offers the app, built by a host in dependency order and
// handed to the app as one object. Tests build a fresh one per test.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/anim/Transitions.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/JobRunner.h"
#include "platform/core/Recorder.h"
#include "platform/host/DeviceSetup.h"
#include "platform/media/AudioMixer.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/StatusBar.h"
#include "platform/display/Display.h"
#include "platform/display/Stage.h"
#include "platform/native/NativeUI.h"
#include "platform/net/HttpClient.h"
#include "platform/render/CairoImageLoader.h"
#include "platform/render/PangoTextEngine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sensors/HeadingProvider.h"
#include "platform/sensors/LocationProvider.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PushService.h"
#include "platform/services/SocialService.h"
#include "platform/storage/Folders.h"
#include "platform/widget/Widgets.h"

namespace platform {

struct SystemConfig {
    DeviceInfo device;
    std::filesystem::path dataRoot;     // documents/, tmp/ and caches/ go beneath
    std::filesystem::path resourceDir;  // shipped files
    std::string recordFile;             // empty = record in memory only
    nlohmann::json settings = nlohmann::json::object();  // launch settings for the app (contentBase...)
};

class System {
public:
    System(SystemConfig config, std::unique_ptr<Clock> clock);
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Clock& clock() { return *clock_; }
    EventLoop& loop() { return *loop_; }
    // The worker threads (file and network lanes) of everything that must not block the loop.
    JobRunner& jobs() { return *jobs_; }
    RuntimeEvents& runtime() { return loop_->runtime(); }
    Recorder& recorder() { return recorder_; }
    const Folders& folders() const { return folders_; }
    const nlohmann::json& settings() const { return settings_; }
    DeviceInfo& device() { return device_; }
    StatusBar& statusBar() { return statusBar_; }
    Stage& stage() { return *stage_; }
    Display& display() { return *display_; }
    TextEngine& textEngine() { return *text_; }
    // The renderer shares it, so a text is laid out once for measuring and drawing.
    PangoTextEngine& pangoTextEngine() { return *text_; }
    Transitions& transitions() { return *transitions_; }
    SceneManager& scenes() { return *scenes_; }
    Widgets& widgets() { return *widgets_; }
    NativeUI& native() { return *native_; }
    HttpClient& http() { return *http_; }
    LocationProvider& location() { return *location_; }
    HeadingProvider& heading() { return *heading_; }
    // The clock-driven mixer until a host that can play aloud puts its own in place.
    AudioMixer& audio() { return *audio_; }
    void useAudio(std::unique_ptr<AudioMixer> mixer);
    PushService& push() { return *push_; }
    AnalyticsService& analytics() { return *analytics_; }
    SocialService& social() { return *social_; }

    // Something moves on the event thread that a person would wait for: posted
    // completions, transitions, scroll glides or a scene change. Worker jobs are
    // counted apart (EventLoop::workInFlight), since waiting for them takes real time.
    bool animating() const;

    // Turns the device: new content size, then a resize and an orientation event.
    void rotate();
    // Sets a new content size (a desktop window resized) and sends a resize event.
    void resizeContent(double width, double height);

private:
    DeviceInfo device_;
    Folders folders_;
    nlohmann::json settings_;
    Recorder recorder_;
    StatusBar statusBar_{device_, recorder_};
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<EventLoop> loop_;
    std::unique_ptr<JobRunner> jobs_;
    std::unique_ptr<PangoTextEngine> text_;
    std::unique_ptr<CairoImageLoader> images_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Transitions> transitions_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Widgets> widgets_;
    std::unique_ptr<PushService> push_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<SocialService> social_;
    std::unique_ptr<NativeUI> native_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<LocationProvider> location_;
    std::unique_ptr<HeadingProvider> heading_;
    std::unique_ptr<AudioMixer> audio_;
};

}  // namespace platform

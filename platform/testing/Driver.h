#pragma once
// Boots an app on the headless host in fresh temporary folders and drives it
// the way a person would: taps, drags, typing, alert buttons, the back key and
// the passing of time. Each test makes its own driver; the folders go with it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/App.h"
#include "platform/host/HeadlessHost.h"

namespace platform {

struct DriverOptions {
    std::string device = "phone";
    bool landscape = false;
    std::string language = "en";
    std::string platformName = "Android";
    std::string now = "2026-06-15 10:00";  // local time of the virtual clock's start
    std::filesystem::path resourceDir;      // empty: an empty folder
    nlohmann::json settings = nlohmann::json::object();
    bool keepFolders = false;  // leave the data root behind, to look at it after a failure
    // Runs once the folders exist and before the app starts: a test puts the files of an
    // earlier run there (settings, installed content).
    std::function<void(System&)> beforeStart;
};

class Driver {
public:
    explicit Driver(const AppFactory& makeApp, DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    System& system() { return host_->system(); }
    HeadlessHost& host() { return *host_; }
    App& app() { return *app_; }
    const std::filesystem::path& root() const { return root_; }

    void tapAt(double x, double y);
    void tap(const DisplayObject& obj);
    // Taps the topmost visible text equal to (or else containing) text; false when none.
    bool tapText(const std::string& text);
    void drag(double x1, double y1, double x2, double y2, double ms);
    // Types into the field that has the keyboard focus; false when none has.
    bool type(const std::string& text);
    // Presses button n (1-based) of the alert on top; false when there is none.
    bool pressAlert(int n);
    // Sends the hardware back key; true when the app handled it.
    bool back();
    void advance(double ms) { host_->wait(ms); }
    bool idle() { return host_->idle(); }

    std::vector<std::string> visibleTexts();
    bool shows(const std::string& text);
    Frame snapshot() { return host_->renderFrame(); }
    // The host's own frame brought up to date, without a copy.
    const Frame& drawnFrame() { return host_->drawFrame(); }

private:
    std::filesystem::path root_;
    bool keep_;
    std::unique_ptr<HeadlessHost> host_;
    std::unique_ptr<App> app_;
};

}  // namespace platform

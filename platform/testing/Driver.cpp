/*
 * Sets up a temporary folder, a headless host and an app for one test, then turns simple calls
 * into input on that host. Taps, drags and the back key go through helpers that take the host,
 * while typing and alert buttons go to the system's native side. Text lookups read the current
 * stage.
 */
#include "platform/testing/Driver.h"

#include <cstdlib>

#include "platform/host/Flow.h"
#include "platform/host/SceneQuery.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
fs::path makeTempRoot() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which then
    // holds the real path.
    std::string tmpl = (fs::temp_directory_path() / "valdoria-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    return tmpl;
}
}  // namespace

Driver::Driver(const AppFactory& makeApp, DriverOptions options) : root_(makeTempRoot()), keep_(options.keepFolders) {
    SystemConfig config;
    config.device = makeDevice(options.device, options.landscape, options.platformName, options.language);
    config.dataRoot = root_ / "data";
    config.resourceDir = options.resourceDir.empty() ? root_ / "resources" : options.resourceDir;
    fs::create_directories(config.resourceDir);
    config.settings = options.settings;
    WallTime start;
    if (!parseLocalTime(options.now.c_str(), start)) throw std::invalid_argument("bad DriverOptions::now");
    host_ = std::make_unique<HeadlessHost>(std::move(config), start);
    if (options.beforeStart) options.beforeStart(host_->system());
    app_ = makeApp();
    app_->start(host_->system());
    // Sent after start(), so that listeners the app adds there can receive it.
    host_->system().runtime().system.emit(SystemEvent{SystemEventType::ApplicationStart, ""});
    host_->wait(0);
}

Driver::~Driver() {
    // The app goes first because it was started with the host's System. Both are reset by hand so
    // that they are gone before their folder is removed.
    app_.reset();
    host_.reset();
    if (!keep_) {
        // With an error_code a failed removal is ignored; an exception leaving the destructor
        // would end the test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
}

void Driver::tapAt(double x, double y) { tapAtPoint(*host_, x, y); }

void Driver::tap(const DisplayObject& obj) { tapObject(*host_, obj); }

bool Driver::tapText(const std::string& text) {
    const Text* t = findVisibleText(system().stage(), text);
    if (!t) return false;
    tap(*t);
    return true;
}

void Driver::drag(double x1, double y1, double x2, double y2, double ms) { dragPath(*host_, x1, y1, x2, y2, ms); }

bool Driver::type(const std::string& text) {
    bool ok = system().native().typeText(text);
    host_->wait(0);
    return ok;
}

bool Driver::pressAlert(int n) {
    bool ok = system().native().pressAlertButton(n);
    host_->wait(0);
    return ok;
}

bool Driver::back() {
    bool handled = pressBack(*host_);
    host_->wait(0);
    return handled;
}

std::vector<std::string> Driver::visibleTexts() {
    std::vector<std::string> out;
    // The platform:: prefix is needed, since the member of the same name hides the free function.
    for (const Text* t : platform::visibleTexts(system().stage())) out.push_back(t->text());
    return out;
}

bool Driver::shows(const std::string& text) { return findVisibleText(system().stage(), text) != nullptr; }

}  // namespace platform

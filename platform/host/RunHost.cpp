/*
 * Carries a run from the command line to the exit code. The options become a SystemConfig, from
 * which a headless or a desktop host is built; the app is then started on that host's System and
 * driven by a flow file, by the window, or by one idle() call. Teardown goes app, host, temporary
 * data folder. The exit code is 2 when the run cannot be set up or its flow cannot be read, 1 when
 * the flow or idle() reports failure, and 0 otherwise.
 */
#include "platform/host/RunHost.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/host/DesktopHost.h"
#include "platform/host/Flow.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostOptions.h"
#include "platform/device/Locale.h"
#include "platform/storage/Folders.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// /proc/self/exe is Linux's link to the running binary, right even when argv[0] is a bare name
// found through PATH. If it cannot be read, argv[0] is resolved against the current folder.
fs::path executableDir(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

fs::path defaultDataRoot(bool headless) {
    std::error_code ec;
    if (headless) {
        // A fresh folder per headless run: nothing of an earlier run leaks in.
        std::string tmpl = (fs::temp_directory_path(ec) / "valdoria-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the six X's, so it needs the
        // writable buffer of a std::string.
        if (char* made = mkdtemp(tmpl.data())) return made;
        return fs::temp_directory_path(ec) / "valdoria";
    }
    // A variable that is set but empty counts as unset; otherwise the root would become a relative
    // path.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "valdoria";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/valdoria";
    return fs::current_path(ec) / "valdoria-data";
}

fs::path defaultResourceDir(const fs::path& exeDir) {
    // Installed beside the binary; in a build tree the shipped files sit in build/<preset>/resources.
    for (fs::path candidate : {exeDir / "resources", exeDir.parent_path() / "resources"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    // Neither folder exists, so the installed place is returned without a check.
    return exeDir / "resources";
}

int runFlow(HostControl& host, const HostOptions& opts) {
    std::ifstream in(opts.flowFile);
    if (!in) {
        std::cerr << "cannot read the flow " << opts.flowFile << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto steps = parseFlow(text.str(), error);
    if (!steps) {
        std::cerr << opts.flowFile << ": " << error << "\n";
        return 2;
    }
    FlowRunner runner(host, FlowOptions{opts.snapshotsDir}, std::cout);
    return runner.run(*steps) ? 0 : 1;
}

}  // namespace

int runHost(int argc, char** argv, const AppFactory& makeApp) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto parsed = parseHostOptions(args, error);
    if (!parsed) {
        std::cerr << error << "\n" << hostUsage(args[0]);
        return 2;
    }
    HostOptions opts = *parsed;
    if (opts.help) {
        std::cout << hostUsage(args[0]);
        return 0;
    }

    fs::path exeDir = executableDir(argv[0]);
    SystemConfig config;
    config.device = makeDevice(opts.device, opts.landscape, opts.platformName,
                               opts.language.empty() ? languageFromEnvironment() : opts.language);
    config.dataRoot = opts.documentsDir.empty() ? defaultDataRoot(opts.headless) : fs::path(opts.documentsDir);
    // A headless run's own fresh folder holds nothing anyone asked to keep: it goes at exit.
    struct TemporaryRoot {
        fs::path root;
        ~TemporaryRoot() {
            std::error_code ec;
            // The root is empty for a desktop run and for a folder named with --documents, so
            // neither is deleted.
            if (!root.empty()) fs::remove_all(root, ec);
        }
    } temporaryRoot{opts.headless && opts.documentsDir.empty() ? config.dataRoot : fs::path()};
    if (auto problem = dataRootProblem(config.dataRoot)) {
        std::cerr << "cannot keep the app's data in " << config.dataRoot.string() << ": " << *problem << "\n"
                  << "(give --documents a folder that can be written)\n";
        return 2;
    }
    config.resourceDir = opts.resourceDir.empty() ? defaultResourceDir(exeDir) : fs::path(opts.resourceDir);
    config.recordFile = opts.recordFile;
    config.settings = nlohmann::json::object();
    if (!opts.contentBase.empty()) config.settings["contentBase"] = opts.contentBase;
    if (!opts.backendUrl.empty()) config.settings["backendUrl"] = opts.backendUrl;

    WallTime start = std::chrono::system_clock::now();
    // The text passed the same parse in parseHostOptions, so the result is not tested again;
    // without --now, start stays the present time. Only the headless host is given it.
    if (!opts.now.empty()) parseLocalTime(opts.now.c_str(), start);

    std::unique_ptr<HostControl> host;
    // A view that does not own the host, kept because runInteractive is called on DesktopHost
    // itself; null in a headless run.
    DesktopHost* desktop = nullptr;
    if (opts.headless) {
        host = std::make_unique<HeadlessHost>(config, start);
    } else {
        auto d = std::make_unique<DesktopHost>(config);
        if (!d->open(error)) {
            std::cerr << error << "\n(run with --headless where there is no display)\n";
            return 2;
        }
        desktop = d.get();
        host = std::move(d);
    }

    System& sys = host->system();
    if (opts.position) sys.location().setPosition(opts.position->first, opts.position->second);
    auto app = makeApp();
    app->start(sys);
    // Sent after start(), so listeners the app adds there can receive it.
    sys.runtime().system.emit(SystemEvent{SystemEventType::ApplicationStart, ""});

    int code = 0;
    if (!opts.flowFile.empty()) {
        code = runFlow(*host, opts);
    } else if (desktop) {
        desktop->runInteractive();
    } else {
        code = host->idle() ? 0 : 1;
    }
    // A host that has already stopped gets no exit event from here.
    if (!host->stopped()) sys.runtime().system.emit(SystemEvent{SystemEventType::ApplicationExit, ""});
    // The app holds handles into the system: it goes first.
    app.reset();
    // The host goes while its data folder still exists; temporaryRoot removes that only when the
    // function returns.
    host.reset();
    return code;
}

}  // namespace platform

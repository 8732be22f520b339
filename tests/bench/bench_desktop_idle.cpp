// The desktop host's cost on an unchanged screen: the guide in its window on the
// home screen over the installed scale-1 content, left alone for 20 s, and the share
// of one core its process used meanwhile (user plus system time from /proc). The
// reference in the same run is a bare SDL2 window waiting on its events in the same
// X server. Without a DISPLAY the tool starts its own Xvfb (it picks a free display
// itself) and stops it at the end. Goal: under 1% of a core.
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "InstalledContent.h"
#include "app/Guide.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DeviceSetup.h"

namespace {

namespace fs = std::filesystem;
using benchcontent::kLanguage;
using benchcontent::kNoServer;

constexpr const char* kGuideFlag = "--idle-guide-child";
constexpr const char* kReferenceFlag = "--idle-reference-child";
constexpr char kReadyWord = 'R';
constexpr double kMeasureSeconds = 20;

// CPU seconds (user + system) a process has used so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name, which sits in parentheses and may hold spaces.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The guide in its window; says it is ready once the home screen is up and settled.
int runGuide(const fs::path& dataRoot, int readyFd) {
    platform::SystemConfig config;
    config.device = platform::makeDevice("phone", false, platform::kPlatformAndroid, kLanguage);
    config.dataRoot = dataRoot;
    config.resourceDir = benchcontent::resourceDir();
    config.settings = {{"contentBase", kNoServer}};
    platform::DesktopHost host(config);
    std::string error;
    if (!host.open(error)) {
        std::cerr << error << "\n";
        return 2;
    }
    auto app = valdoria::makeGuide();
    app->start(host.system());
    host.system().runtime().system.emit(platform::SystemEvent{platform::SystemEventType::ApplicationStart, ""});
    for (int i = 0; i < 100 && host.system().scenes().currentSceneName() != "screens.home"; ++i) host.wait(50);
    if (host.system().scenes().currentSceneName() != "screens.home") return 3;
    host.idle();
    host.wait(1000);  // past the first frames and the daily check's failure
    if (::write(readyFd, &kReadyWord, 1) != 1) return 4;
    ::close(readyFd);
    host.runInteractive();
    return 0;
}

// The floor: a window that only waits for its events.
int runReference(int readyFd) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, 320, 568, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 3;
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (::write(readyFd, &kReadyWord, 1) != 1) return 4;
    ::close(readyFd);
    SDL_Event e;
    while (SDL_WaitEventTimeout(&e, 1000) >= 0) {
        if (e.type == SDL_QUIT) break;
    }
    return 0;
}

// Starts this binary as a child with the flag and arguments; the CPU share it used
// over the measure once it said it was ready, in percent of one core.
double measureChild(const std::string& flag, const std::string& argument) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
    const std::string self = benchcontent::selfPath().string(), fd = std::to_string(fds[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::execl(self.c_str(), self.c_str(), flag.c_str(), fd.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char word = 0;
    const bool ready = ::read(fds[0], &word, 1) == 1 && word == kReadyWord;
    ::close(fds[0]);
    double share = -1;
    if (ready) {
        const double before = cpuSeconds(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        share = (cpuSeconds(pid) - before) / wall * 100;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ready) throw std::runtime_error(flag + ": the child did not get ready");
    return share;
}

// An Xvfb of our own when there is no display; it names its display through a pipe.
struct OwnDisplay {
    pid_t pid = 0;
    OwnDisplay() {
        if (std::getenv("DISPLAY")) return;
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~OwnDisplay() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kGuideFlag) return runGuide(argv[3], std::atoi(argv[2]));
    if (argc == 4 && std::string(argv[1]) == kReferenceFlag) return runReference(std::atoi(argv[2]));
    try {
        OwnDisplay display;
        const fs::path work = benchcontent::installedTemplate();
        const fs::path root = work / "idle-run";
        fs::remove_all(root);
        fs::copy(work / "template", root, fs::copy_options::recursive);
        const double guide = measureChild(kGuideFlag, root.string());
        const double reference = measureChild(kReferenceFlag, "-");
        fs::remove_all(root);
        std::printf("desktop idle on home over %.0f s: guide %.2f%% of a core, bare SDL window %.2f%% (goal: guide under 1%%)\n",
                    kMeasureSeconds, guide, reference);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_desktop_idle: %s\n", e.what());
        return 1;
    }
}

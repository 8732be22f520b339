#pragma once
// How the benchmarks time their runs: the median of a run's times as a counter, and a
// reference program (the sqlite3 shell, curl) started as a child, waited for and timed
// as its user would see it, its start included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace benchruns {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The run's median as the counter "median_ms".
inline void reportMedian(benchmark::State& state, std::vector<double> times, const char* counter = "median_ms") {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters[counter] = times[times.size() / 2];
}

struct ProgramRun {
    double ms = 0;    // from the spawn to the child's end
    std::string out;  // what it wrote on its standard output, when kept
};

enum class Output { Discard, Keep };

// A program started and not yet waited for.
struct Child {
    std::string name;
    pid_t pid = -1;
    int out = -1;  // the read end of its standard output, when kept
    Clock::time_point started;
};

// Starts the program (found on PATH, no shell in between); its standard output goes to
// /dev/null unless kept, its error output is this binary's. Throws when it cannot start.
inline Child startProgram(const std::vector<std::string>& args, Output output = Output::Discard) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const bool keep = output == Output::Keep;
    int out[2] = {-1, -1};
    if (keep && ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keep) posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Child child{args[0], -1, out[0], Clock::now()};
    const int spawned = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (keep) ::close(out[1]);
    if (spawned != 0) {
        if (keep) ::close(out[0]);
        throw std::runtime_error("cannot run " + args[0]);
    }
    return child;
}

// Waits for the child's end. Throws when it did not exit with 0.
inline ProgramRun finishProgram(Child& child) {
    ProgramRun run;
    if (child.out >= 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(child.out, buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<std::size_t>(n));
        ::close(child.out);
        child.out = -1;
    }
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    run.ms = msSince(child.started);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(child.name + " failed");
    return run;
}

inline ProgramRun runProgram(const std::vector<std::string>& args, Output output = Output::Discard) {
    Child child = startProgram(args, output);
    return finishProgram(child);
}

// Each iteration a new sqlite3 shell runs the SQL on the database file.
inline void timeSqliteShell(benchmark::State& state, const std::filesystem::path& database, const std::string& sql) {
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = runProgram({"sqlite3", database.string(), sql}).ms;
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    reportMedian(state, times);
}

}  // namespace benchruns

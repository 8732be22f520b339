/*
 * Reads a script of user actions and plays it against a running app. parseFlow checks the whole
 * text and yields steps, so a malformed line is found before any of them runs; FlowRunner then
 * plays them in order. Gestures become touches on the stage, with host.wait() in between so that
 * timers and frames run, while other steps query or drive parts of System. The reason string
 * carries the failure text, or a note on success. Fingers held down between steps are remembered
 * in the runner.
 */
#include "platform/host/Flow.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "platform/host/HostControl.h"
#include "platform/host/SceneQuery.h"
#include "platform/host/System.h"

namespace platform {

namespace {

// A finger rests this long between touching down and lifting for a tap.
constexpr double kTapHoldMs = 50;
constexpr int kFlowTouchId = 1;

// Splits at whitespace; a quoted part becomes one word without its quotes. A quote opens only at
// the start of a word, so ab"cd stays one word, and "" gives an empty word that still counts.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // In quotes a backslash takes the next character as it is, except that \n becomes
                // a newline. One that ends the line is kept, and the quote is reported as
                // unclosed.
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
            words.push_back(word);
        } else {
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            words.push_back(line.substr(start, i - start));
        }
    }
    return true;
}

bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it can't use, so end must be at the terminator: 12px
    // fails. isfinite turns away inf, nan and overflows such as 1e999.
    return *end == '\0' && std::isfinite(out);
}

struct Arity {
    const char* verb;
    int min, max;
};
// Inclusive argument counts for each verb; forms that depend on the words themselves are checked
// when the step runs. A new verb needs a branch in runStep too, which otherwise falls through and
// reports success.
constexpr Arity kVerbs[] = {
    {"tap", 1, 1},      {"tapAt", 2, 2},     {"drag", 5, 5},   {"type", 1, 1},     {"back", 0, 0},
    {"alert", 1, 1},    {"wait", 1, 1},      {"idle", 0, 0},   {"expect", 1, 1},   {"expectNot", 1, 1},
    {"scene", 1, 1},    {"snapshot", 1, 1},  {"suspend", 0, 0}, {"resume", 0, 0},  {"exit", 0, 0},
    {"rotate", 0, 0},   {"position", 1, 2},  {"heading", 1, 1}, {"push", 1, 1},  {"goto", 1, 1},
    {"waitFor", 1, 2},  {"finger", 2, 5},   {"composer", 1, 1}, {"audio", 1, 2},  {"audioAt", 1, 1},
};
// Touch ids of the finger steps, apart from the one of taps and drags.
constexpr int kFingerTouchIdBase = 100;

// audioAt accepts a position this close to the one asked for.
constexpr double kAudioAtToleranceMs = 500;

// waitFor lets time pass in steps of this much, up to its limit (the default when none is given).
constexpr double kWaitForStepMs = 100;
constexpr double kWaitForDefaultMs = 60000;

}  // namespace

std::optional<std::vector<FlowStep>> parseFlow(const std::string& text, std::string& error) {
    std::vector<FlowStep> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so messages give the line number of the text.
        ++number;
        std::string trimmed = line;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
        size_t first = trimmed.find_first_not_of(" \t");
        if (first == std::string::npos || trimmed[first] == '#') continue;
        trimmed = trimmed.substr(first);

        FlowStep step;
        step.line = number;
        step.source = trimmed;
        std::string verb = trimmed.substr(0, trimmed.find_first_of(" \t"));
        step.verb = verb;
        std::string rest = verb.size() < trimmed.size() ? trimmed.substr(verb.size() + 1) : "";
        std::string why;
        // JSON has its own quotes and backslashes, so this text skips splitWords. Checking it here
        // lets runStep parse it without an exception; an empty rest is refused as well.
        if (verb == "push") {
            // The rest of the line is one JSON value.
            step.args.push_back(rest);
            if (!nlohmann::json::accept(rest)) {
                error = "line " + std::to_string(number) + ": push takes a JSON object";
                return std::nullopt;
            }
        } else if (!splitWords(rest, step.args, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        const Arity* arity = nullptr;
        for (auto& a : kVerbs) {
            if (verb == a.verb) arity = &a;
        }
        if (!arity) {
            error = "line " + std::to_string(number) + ": unknown step '" + verb + "'";
            return std::nullopt;
        }
        // This check is what lets runStep index its arguments freely. For example, drag 1 2 3 has
        // n = 3 against 5 and 5, and is refused with 'drag' takes 5 argument(s).
        int n = static_cast<int>(step.args.size());
        if (n < arity->min || n > arity->max) {
            error = "line " + std::to_string(number) + ": '" + verb + "' takes " + std::to_string(arity->min) +
                    (arity->max != arity->min ? " to " + std::to_string(arity->max) : "") + " argument(s)";
            return std::nullopt;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

void tapAtPoint(HostControl& host, double x, double y) {
    Stage& stage = host.system().stage();
    stage.dispatchTouch(TouchPhase::Began, x, y, kFlowTouchId, host.system().clock().nowMs());
    host.wait(kTapHoldMs);
    stage.dispatchTouch(TouchPhase::Ended, x, y, kFlowTouchId, host.system().clock().nowMs());
}

// Presses the middle of the bounds: x from 100 to 200 and y from 40 to 60 give the point 150, 50.
void tapObject(HostControl& host, const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    tapAtPoint(host, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

void dragPath(HostControl& host, double x1, double y1, double x2, double y2, double ms) {
    Stage& stage = host.system().stage();
    Clock& clock = host.system().clock();
    // One move per frame interval, rounded up, and at least one, so that a drag of 0 ms still
    // moves and does not divide by zero.
    int steps = std::max(1, static_cast<int>(std::ceil(ms / EventLoop::kFrameIntervalMs)));
    stage.dispatchTouch(TouchPhase::Began, x1, y1, kFlowTouchId, clock.nowMs());
    for (int i = 1; i <= steps; ++i) {
        host.wait(ms / steps);
        // t ends at exactly 1, so the last move lands on the target before the lift. With 4 steps
        // from x 100 to 200 the moves are at 125, 150, 175 and 200.
        double t = static_cast<double>(i) / steps;
        stage.dispatchTouch(TouchPhase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, kFlowTouchId, clock.nowMs());
    }
    stage.dispatchTouch(TouchPhase::Ended, x2, y2, kFlowTouchId, clock.nowMs());
}

bool pressBack(HostControl& host) {
    auto& key = host.system().runtime().key;
    // Both phases go out before the results are joined; calling them inside the || would drop the
    // release whenever the press was handled.
    bool down = key.emitUntilHandled(KeyEvent{"back", KeyPhase::Down});
    bool up = key.emitUntilHandled(KeyEvent{"back", KeyPhase::Up});
    return down || up;
}

bool FlowRunner::fingerStep(const std::vector<std::string>& a, std::string& reason) {
    double v[4] = {};
    for (size_t i = 0; i < a.size(); ++i) {
        // The word at index 1 is skipped and the numbers close up: N goes to v[0], X to v[1], Y to
        // v[2] and MS to v[3].
        if (i == 1) continue;
        if (!toNumber(a[i], v[i == 0 ? 0 : i - 1])) {
            reason = "'" + a[i] + "' is not a number";
            return false;
        }
    }
    const int n = static_cast<int>(v[0]);
    const std::string& what = a[1];
    Stage& stage = host_.system().stage();
    Clock& clock = host_.system().clock();
    // Each finger number keeps its own touch id, 101 for finger 1, so its touches join into one
    // gesture beside the others.
    const int id = kFingerTouchIdBase + n;
    auto at = fingers_.find(n);
    if (what == "down" && a.size() == 4) {
        if (at != fingers_.end()) {
            reason = "finger " + a[0] + " is already down";
            return false;
        }
        fingers_[n] = {v[1], v[2]};
        stage.dispatchTouch(platform::TouchPhase::Began, v[1], v[2], id, clock.nowMs());
    } else if (what == "move" && a.size() == 5) {
        if (at == fingers_.end()) {
            reason = "finger " + a[0] + " is not down";
            return false;
        }
        const auto [x1, y1] = at->second;
        const int steps = std::max(1, static_cast<int>(std::ceil(v[3] / EventLoop::kFrameIntervalMs)));
        for (int i = 1; i <= steps; ++i) {
            host_.wait(v[3] / steps);
            const double t = static_cast<double>(i) / steps;
            stage.dispatchTouch(platform::TouchPhase::Moved, x1 + (v[1] - x1) * t, y1 + (v[2] - y1) * t, id, clock.nowMs());
        }
        at->second = {v[1], v[2]};
    } else if (what == "up" && a.size() == 2) {
        if (at == fingers_.end()) {
            reason = "finger " + a[0] + " is not down";
            return false;
        }
        // An up step has no coordinates, so the finger lifts where it last stood; the entry is
        // erased only afterwards because its position is read here.
        stage.dispatchTouch(platform::TouchPhase::Ended, at->second.first, at->second.second, id, clock.nowMs());
        fingers_.erase(at);
    } else {
        reason = "finger takes N down X Y, N move X Y MS or N up";
        return false;
    }
    return true;
}

FlowRunner::FlowRunner(HostControl& host, FlowOptions options, std::ostream& out)
    : host_(host), options_(std::move(options)), out_(out) {}

bool FlowRunner::run(const std::vector<FlowStep>& steps) {
    for (auto& step : steps) {
        // Checked before a step and not after it, so exit passes as the last step but a step
        // behind it fails.
        if (host_.stopped()) {
            out_ << "line " << step.line << ": FAIL " << step.source << ": the app has stopped\n";
            return false;
        }
        std::string reason;
        if (!runStep(step, reason)) {
            out_ << "line " << step.line << ": FAIL " << step.source << ": " << reason << "\n";
            return false;
        }
        out_ << "line " << step.line << ": ok " << step.source << (reason.empty() ? "" : "  (" + reason + ")")
             << "\n";
    }
    return true;
}

// A failing branch returns at once; the others fall through to the shared end. The reason should
// come in empty, as run prints leftover text as a note.
bool FlowRunner::runStep(const FlowStep& step, std::string& reason) {
    System& sys = host_.system();
    const auto& a = step.args;
    const std::string& v = step.verb;
    double n[5] = {};
    auto numbers = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (!toNumber(a[i], n[i])) {
                reason = "'" + a[i] + "' is not a number";
                return false;
            }
        }
        return true;
    };

    if (v == "tap") {
        const Text* t = findVisibleText(sys.stage(), a[0]);
        if (!t) {
            reason = "no visible text \"" + a[0] + "\"";
            return false;
        }
        tapObject(host_, *t);
    } else if (v == "tapAt") {
        if (!numbers(2)) return false;
        tapAtPoint(host_, n[0], n[1]);
    } else if (v == "drag") {
        if (!numbers(5)) return false;
        dragPath(host_, n[0], n[1], n[2], n[3], n[4]);
    } else if (v == "type") {
        if (!sys.native().typeText(a[0])) {
            reason = "no text field has the keyboard focus";
            return false;
        }
    } else if (v == "back") {
        // An unhandled back key is a note on a passing step, not a failure.
        if (!pressBack(host_)) reason = "not handled";
    } else if (v == "alert") {
        if (!numbers(1)) return false;
        if (!sys.native().pressAlertButton(static_cast<int>(n[0]))) {
            reason = "no alert with a button " + a[0];
            return false;
        }
    } else if (v == "composer") {
        NativeUI& native = sys.native();
        native.setComposersAvailable(a[0] != "unavailable");
        if (a[0] == "sent") native.setComposerAnswer(ComposerResult::Sent);
        else if (a[0] == "cancelled") native.setComposerAnswer(ComposerResult::Cancelled);
        else if (a[0] == "failed") native.setComposerAnswer(ComposerResult::Failed);
        else if (a[0] != "unavailable") {
            reason = "composer takes sent, cancelled, failed or unavailable";
            return false;
        }
    } else if (v == "wait") {
        if (!numbers(1)) return false;
        host_.wait(n[0]);
    } else if (v == "idle") {
        if (!host_.idle()) {
            reason = "work still pending";
            return false;
        }
    } else if (v == "waitFor") {
        // Work that polls on a timer (a content update) leaves the app idle between two
        // polls: this waits for what the work leads to, not for a quiet moment.
        double limit = kWaitForDefaultMs;
        if (a.size() == 2 && !toNumber(a[1], limit)) {
            reason = "'" + a[1] + "' is not a number";
            return false;
        }
        const double start = sys.clock().nowMs();
        // Each pass tests the limit, lets work settle, looks again and then waits a step; an
        // unsettled idle() is no failure here. If idle() takes no time, a limit of 250 looks at 0,
        // 100, 200 and 300 ms, then fails.
        while (!findVisibleText(sys.stage(), a[0])) {
            if (sys.clock().nowMs() - start >= limit) {
                reason = "\"" + a[0] + "\" is not shown after " + std::to_string(static_cast<long>(limit)) + " ms";
                return false;
            }
            host_.idle();
            if (findVisibleText(sys.stage(), a[0])) break;
            host_.wait(kWaitForStepMs);
        }
    } else if (v == "expect" || v == "expectNot") {
        bool found = findVisibleText(sys.stage(), a[0]) != nullptr;
        // One test serves both verbs: with the text shown, expectNot compares true with false and
        // fails.
        if (found != (v == "expect")) {
            reason = found ? "\"" + a[0] + "\" is shown" : "\"" + a[0] + "\" is not shown";
            return false;
        }
    } else if (v == "scene") {
        std::string current = sys.scenes().currentSceneName();
        std::string overlay = sys.scenes().overlayName();
        if (current != a[0] && overlay != a[0]) {
            reason = "the scene is \"" + current + "\"" + (overlay.empty() ? "" : " (overlay \"" + overlay + "\")");
            return false;
        }
    } else if (v == "snapshot") {
        // The size test comes before substr so that its start can't wrap below zero: .png has 4
        // characters and fails, a.png has 5 and passes.
        if (a[0].find('/') != std::string::npos || a[0].size() < 5 || a[0].substr(a[0].size() - 4) != ".png") {
            reason = "a snapshot is a plain NAME.png";
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(options_.snapshotsDir, ec);
        std::string path = (std::filesystem::path(options_.snapshotsDir) / a[0]).string();
        if (!host_.snapshot(path, reason)) return false;
        reason = path;
    } else if (v == "suspend") {
        sys.runtime().system.emit(SystemEvent{SystemEventType::ApplicationSuspend, ""});
    } else if (v == "resume") {
        sys.runtime().system.emit(SystemEvent{SystemEventType::ApplicationResume, ""});
    } else if (v == "exit") {
        sys.runtime().system.emit(SystemEvent{SystemEventType::ApplicationExit, ""});
        host_.stop();
    } else if (v == "rotate") {
        sys.rotate();
    } else if (v == "position") {
        if (a.size() == 1 && a[0] == "none") {
            sys.location().setNoFix();
        } else if (a.size() == 2 && numbers(2)) {
            sys.location().setPosition(n[0], n[1]);
        } else {
            // The number check may already have named the bad argument: position 48 x reports 'x',
            // while position 48 alone gets this text.
            if (reason.empty()) reason = "position takes LAT LON or none";
            return false;
        }
    } else if (v == "heading") {
        if (!numbers(1)) return false;
        sys.heading().setHeading(n[0]);
    } else if (v == "audio") {
        const AudioMixer& mixer = sys.audio();
        std::string state = channelStateName(mixer.state());
        std::string file = mixer.current() ? mixer.current()->file().filename().string() : "";
        // The file is compared only when the step names one, without its directory; with nothing
        // on the channel it is the empty string.
        if (state != a[0] || (a.size() == 2 && file != a[1])) {
            reason = "the channel is " + state + (file.empty() ? "" : " with \"" + file + "\"");
            return false;
        }
    } else if (v == "audioAt") {
        if (!numbers(1)) return false;
        double at = sys.audio().positionMs();
        // Seconds are turned into milliseconds: for audioAt 12, a position of 11600 is 400 off and
        // passes, 11400 is 600 off and fails.
        if (std::abs(at - n[0] * 1000) > kAudioAtToleranceMs) {
            reason = "the channel is at " + std::to_string(at / 1000) + " s";
            return false;
        }
    } else if (v == "push") {
        // Malformed text would throw here; parseFlow has already refused it, so steps built by
        // hand must carry valid JSON.
        sys.push().deliver(nlohmann::json::parse(a[0]));
    } else if (v == "goto") {
        sys.scenes().gotoScene(a[0]);
    } else if (v == "finger") {
        if (!fingerStep(a, reason)) return false;
    }
    // Runs what is already due without asking for time to pass, so the next step sees the effects
    // of this one.
    host_.wait(0);
    return true;
}

}  // namespace platform

#pragma once
// Flow files: one step a line, '#' starts a comment. Each step prints one line;
// the first failing step stops the run with its reason.
//
//   tap "TEXT"            tapAt X Y            drag X1 Y1 X2 Y2 MS
//   type "TEXT"           back                 alert N
//   wait MS               idle                 expect "TEXT"        expectNot "TEXT"
//   scene "NAME"          snapshot NAME.png    suspend  resume  exit  rotate
//   position LAT LON      position none        heading DEGREES      push JSON
//   waitFor "TEXT" [MS]   (lets time pass until the text is shown, 60 s at most by default)
//   goto "NAME"           (shows that scene without effect, as a module of the app would)
//   composer sent|cancelled|failed|unavailable
//                         (how the user leaves the mail and SMS composers from now on, or none)
//   finger N down X Y     finger N move X Y MS     finger N up
//                         (fingers that stay on the screen between steps, for gestures of
//                         two fingers: N from 1, each its own touch)
//   audio STATE ["FILE"]  (the audio channel is empty, playing, paused, stopped or ended,
//                          with a file of that name on it)
//   audioAt SECONDS       (the channel's position, within half a second)
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class HostControl;
class DisplayObject;

struct FlowStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // quoted texts unquoted
    std::string source;             // the line as written, for messages
};

// Parses a flow; on a malformed line returns nothing and sets error ("line N: ...").
std::optional<std::vector<FlowStep>> parseFlow(const std::string& text, std::string& error);

// Moves of the touch gestures the steps make: shared with the test driver.
void tapAtPoint(HostControl& host, double x, double y);
void tapObject(HostControl& host, const DisplayObject& obj);
void dragPath(HostControl& host, double x1, double y1, double x2, double y2, double ms);
// Sends the hardware back key (down, then up). True when a listener handled it.
bool pressBack(HostControl& host);

struct FlowOptions {
    std::string snapshotsDir = "snapshots";
};

class FlowRunner {
public:
    FlowRunner(HostControl& host, FlowOptions options, std::ostream& out);
    // Runs every step; false at the first failure.
    bool run(const std::vector<FlowStep>& steps);
    // Runs one step; false with reason set when it fails.
    bool runStep(const FlowStep& step, std::string& reason);

private:
    bool fingerStep(const std::vector<std::string>& args, std::string& reason);

    HostControl& host_;
    FlowOptions options_;
    std::ostream& out_;
    // Where each finger that is down stands.
    std::map<int, std::pair<double, double>> fingers_;
};

}  // namespace platform

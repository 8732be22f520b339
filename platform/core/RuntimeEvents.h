#pragma once
// Events the device sends to the whole app, and the listeners that take them.
#include <optional>
#include <string>

#include "platform/core/Signal.h"

namespace platform {

struct FrameEvent {
    double timeMs = 0;  // clock time of the frame
    long frame = 0;     // frames since start
};

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

struct OrientationEvent {
    Orientation type = Orientation::Portrait;
};

enum class SystemEventType { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit, ApplicationOpen };

struct SystemEvent {
    SystemEventType type = SystemEventType::ApplicationStart;
    std::string url;  // for ApplicationOpen
};

enum class KeyPhase { Down, Up };

// keyName "back" is the hardware back key.
struct KeyEvent {
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
};


struct LocationEvent {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double accuracy = 0;
    double speed = 0;
    double direction = 0;
    double timeSeconds = 0;
    // Set when there is no fix: the listener gets an error instead of a position.
    std::optional<int> errorCode;
    std::string errorMessage;
};

struct HeadingEvent {
    double magnetic = 0;
    // The true heading, where the device knows the declination of the place; else nothing.
    std::optional<double> geographic;
};

struct RuntimeEvents {
    Signal<void(const FrameEvent&)> enterFrame;
    Signal<void()> resize;
    Signal<void(const OrientationEvent&)> orientation;
    Signal<void(const SystemEvent&)> system;
    // The most recent listener is asked first; one that returns true handles the key.
    Signal<bool(const KeyEvent&)> key;
    Signal<void(const LocationEvent&)> location;
    Signal<void(const HeadingEvent&)> heading;
};

}  // namespace platform

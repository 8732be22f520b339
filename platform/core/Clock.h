#pragma once
// The one clock that timers, frames, transitions and the wall-clock date read.
// Real in the desktop host; virtual (moved by the test driver) headless.
#include <chrono>
#include <ctime>

namespace platform {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started (the app's "timer" time).
    virtual double nowMs() const = 0;
    // The wall-clock date and time.
    virtual WallTime wallNow() const = 0;
    // Seconds since the epoch, as os.time gives them.
    std::time_t epochSeconds() const { return std::chrono::system_clock::to_time_t(wallNow()); }
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double nowMs() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }

private:
    std::chrono::steady_clock::time_point start_;
};

// Time stands still until advance() or setNowMs() moves it; the wall clock moves with it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(WallTime wallStart = std::chrono::system_clock::now()) : wallStart_(wallStart) {}
    double nowMs() const override { return nowMs_; }
    WallTime wallNow() const override {
        return wallStart_ + std::chrono::duration_cast<WallTime::duration>(
                                std::chrono::duration<double, std::milli>(nowMs_));
    }
    void advance(double ms) {
        if (ms > 0) nowMs_ += ms;
    }
    // Never moves backwards.
    void setNowMs(double ms) {
        if (ms > nowMs_) nowMs_ = ms;
    }
    void setWallStart(WallTime t) { wallStart_ = t - std::chrono::duration_cast<WallTime::duration>(
                                                       std::chrono::duration<double, std::milli>(nowMs_)); }

private:
    double nowMs_ = 0;
    WallTime wallStart_;
};

// Parses "YYYY-MM-DD HH:MM" as local time. Returns false on bad input.
bool parseLocalTime(const char* text, WallTime& out);

}  // namespace platform

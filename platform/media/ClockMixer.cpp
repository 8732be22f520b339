/*
 * Simulates a one-stream audio channel by arithmetic on the clock, with no timer. While playing,
 * the position is basePositionMs_ plus the time since startedAtMs_, so play and seek set both anew
 * and pause freezes the sum. The end is never stored: state() works it out whenever it is asked,
 * so pause and seek go by state() and not by state_.
 */
#include "platform/media/ClockMixer.h"

#include <algorithm>

#include "platform/media/AudioFileInfo.h"

namespace platform {

const char* channelStateName(ChannelState state) {
    switch (state) {
        case ChannelState::Empty: return "empty";
        case ChannelState::Playing: return "playing";
        case ChannelState::Paused: return "paused";
        case ChannelState::Stopped: return "stopped";
        case ChannelState::Ended: return "ended";
    }
    return "empty";
}

std::shared_ptr<AudioStream> ClockMixer::openStream(const std::filesystem::path& file) {
    std::optional<double> duration = audioFileDurationMs(file);
    if (!duration) return nullptr;
    return std::make_shared<AudioStream>(file, *duration);
}

double ClockMixer::clamp(double ms) const { return std::clamp(ms, 0.0, durationMs()); }

// A null stream is ignored, and whatever the channel holds stays as it is.
void ClockMixer::play(std::shared_ptr<AudioStream> stream) {
    if (!stream) return;
    stream_ = std::move(stream);
    state_ = ChannelState::Playing;
    basePositionMs_ = 0;
    startedAtMs_ = clock_.nowMs();
    recorder_.record("audio.play", {{"file", stream_->file().filename().string()}});
}

void ClockMixer::pause() {
    if (state() != ChannelState::Playing) return;
    // Must come before the state changes: positionMs() asks state(), and once Paused it would
    // return the old base.
    basePositionMs_ = positionMs();
    state_ = ChannelState::Paused;
    recorder_.record("audio.pause", {{"ms", basePositionMs_}});
}

void ClockMixer::stop() {
    if (!stream_) return;
    state_ = ChannelState::Stopped;
    basePositionMs_ = 0;
    recorder_.record("audio.stop");
}

void ClockMixer::seek(double ms) {
    ChannelState now = state();
    if (now != ChannelState::Playing && now != ChannelState::Paused) return;
    // In a 5000 ms stream a seek to 7000 is held at 5000, and a playing channel then reads as
    // Ended.
    basePositionMs_ = clamp(ms);
    startedAtMs_ = clock_.nowMs();
    recorder_.record("audio.seek", {{"ms", basePositionMs_}});
}

void ClockMixer::release() {
    if (!stream_) return;
    stream_.reset();
    state_ = ChannelState::Empty;
    basePositionMs_ = 0;
    recorder_.record("audio.release");
}

ChannelState ClockMixer::state() const {
    // With base 2000, start 500 and a 5000 ms stream, a clock at 3500 gives 2000 + 3500 - 500 =
    // 5000, so the stream has ended.
    if (state_ == ChannelState::Playing && basePositionMs_ + clock_.nowMs() - startedAtMs_ >= durationMs()) {
        return ChannelState::Ended;
    }
    return state_;
}

double ClockMixer::positionMs() const {
    switch (state()) {
        case ChannelState::Playing: return clamp(basePositionMs_ + clock_.nowMs() - startedAtMs_);
        case ChannelState::Paused: return basePositionMs_;
        case ChannelState::Ended: return durationMs();
        case ChannelState::Empty:
        case ChannelState::Stopped: return 0;
    }
    return 0;
}

}  // namespace platform

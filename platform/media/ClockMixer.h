#pragma once
// A mixer that plays nothing aloud: the channel's position follows the host's
// clock, so that headless runs (whose clock is virtual) can tell what plays at
// which moment, where it stands, when it ends. Each call is recorded
// ({"call": "audio.play", "file"}, "audio.pause", "audio.stop", "audio.seek" {"ms"},
// "audio.release").
#include "platform/core/Clock.h"
#include "platform/core/Recorder.h"
#include "platform/media/AudioMixer.h"

namespace platform {

class ClockMixer final : public AudioMixer {
public:
    ClockMixer(const Clock& clock, Recorder& recorder) : clock_(clock), recorder_(recorder) {}

    std::shared_ptr<AudioStream> openStream(const std::filesystem::path& file) override;
    void play(std::shared_ptr<AudioStream> stream) override;
    void pause() override;
    void stop() override;
    void seek(double ms) override;
    void release() override;

    ChannelState state() const override;
    double positionMs() const override;
    const AudioStream* current() const override { return stream_.get(); }

private:
    double durationMs() const { return stream_ ? stream_->durationMs() : 0; }
    double clamp(double ms) const;

    const Clock& clock_;
    Recorder& recorder_;
    std::shared_ptr<AudioStream> stream_;
    ChannelState state_ = ChannelState::Empty;
    // Playing: the position at startedAtMs_; paused: the position held.
    double basePositionMs_ = 0;
    double startedAtMs_ = 0;
};

}  // namespace platform

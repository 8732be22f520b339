#pragma once
// The desktop's mixer: SDL2_mixer's music stream, which decodes as it plays and
// holds one stream at a time, is the channel. open() fails where the machine has
// no audio device; the host then keeps the clock-driven mixer.
#include <string>

#include "platform/media/AudioMixer.h"

struct _Mix_Music;

namespace platform {

class SdlMixer final : public AudioMixer {
public:
    static constexpr int kFrequency = 44100, kChannels = 2, kChunkSize = 2048;

    SdlMixer() = default;
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the audio device; false with a reason when there is none.
    bool open(std::string& error);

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
    bool opened_ = false;
    std::shared_ptr<AudioStream> stream_;
    bool stopped_ = false;
};

}  // namespace platform

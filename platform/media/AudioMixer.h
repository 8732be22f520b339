#pragma once
// The device's audio: streams opened from files and played on the one channel of
// the mixer. A stream is decoded as it plays (never loaded whole); the channel
// plays one stream at a time, from its start, and can be paused, stopped and moved
// to a position. A paused channel is not resumed: callers play again and seek.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// An opened audio file, ready to play. Dropping the last reference releases it
// (a channel that plays it keeps a reference).
class AudioStream {
public:
    AudioStream(std::filesystem::path file, double durationMs) : file_(std::move(file)), durationMs_(durationMs) {}
    virtual ~AudioStream() = default;
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // 0 when the file does not say.
    double durationMs() const { return durationMs_; }

private:
    std::filesystem::path file_;
    double durationMs_;
};

enum class ChannelState {
    Empty,    // nothing played since the start, or the stream was released
    Playing,
    Paused,   // holds its position
    Stopped,  // back at the start, not playing
    Ended,    // played to its end by itself
};

const char* channelStateName(ChannelState state);

// How the app's sound goes with that of other apps.
enum class AudioMixMode {
    Ambient,  // mixed with other apps' sound, silenced by the ring switch
    Solo,     // other apps' sound stops while the app plays
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    // Opens a file as a stream; nullptr when it is missing or no audio the mixer can decode.
    virtual std::shared_ptr<AudioStream> openStream(const std::filesystem::path& file) = 0;
    // Plays the stream on the channel from its start, replacing what the channel held.
    virtual void play(std::shared_ptr<AudioStream> stream) = 0;
    // Only a playing channel pauses; anything else is left as it is.
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Moves the position (held within the stream) of a playing or paused channel.
    virtual void seek(double ms) = 0;
    // Lets go of the stream the channel holds (after a stop).
    virtual void release() = 0;

    virtual ChannelState state() const = 0;
    // 0 while empty or stopped; the stream's duration once ended.
    virtual double positionMs() const = 0;
    // The stream on the channel, or nullptr.
    virtual const AudioStream* current() const = 0;
    bool isPlaying() const { return state() == ChannelState::Playing; }

    void setMixMode(AudioMixMode mode) { mixMode_ = mode; }
    AudioMixMode mixMode() const { return mixMode_; }

private:
    AudioMixMode mixMode_ = AudioMixMode::Solo;
};

}  // namespace platform

#pragma once
// The audio commentary of the circuit stops: one track at a time, streamed from a
// file of the documents folder on the mixer's one channel. A track stays loaded
// when it ends, stops or pauses; only flushAudioTrack or the next track unloads
// it. The module keeps no timer: the player polls isChannelPlaying.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/AudioMixer.h"
#include "platform/storage/Folders.h"

namespace valdoria {

class MediaLib {
public:
    // The channel every operation uses; the mixer has this one.
    static constexpr int channel = 1;

    struct TrackState {
        bool playing = false;
        double durationSeconds = 0;
    };

    MediaLib(platform::AudioMixer& mixer, const platform::Folders& folders);

    // The documents-relative path of the last track started.
    std::string audioFilePath;

    // Flushes the loaded track, then streams path (relative to the documents folder)
    // from its start. A path that leaves the folder or a file that is no audio loads nothing.
    void startAudioTrack(std::string_view path);
    void flushAudioTrack();
    // A loaded track is stopped (and stays loaded).
    void stopAudioTrack();
    // A loaded track plays from its start.
    void playAudioTrack();
    // Pauses a playing channel and returns true; otherwise false, changing nothing (it never resumes).
    bool pauseResumeAudioTrack();
    void seekAudioTrack(double ms);
    bool isAudioTrack() const { return static_cast<bool>(audioTrackHandle_); }
    bool isChannelPlaying() const { return mixer_.isPlaying(); }
    // Nothing without a loaded track.
    std::optional<TrackState> getState() const;

private:
    platform::AudioMixer& mixer_;
    const platform::Folders& folders_;
    std::shared_ptr<platform::AudioStream> audioTrackHandle_;
};

}  // namespace valdoria

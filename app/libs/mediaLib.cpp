/*
 * Plays one track at a time by keeping the open stream in a shared handle: an empty handle means
 * nothing is loaded, and stop, play and getState test it first. Pause and seek go to the mixer
 * alone.
 */
#include "app/libs/mediaLib.h"

#include "platform/core/Console.h"

namespace valdoria {

MediaLib::MediaLib(platform::AudioMixer& mixer, const platform::Folders& folders)
    : mixer_(mixer), folders_(folders) {}

void MediaLib::startAudioTrack(std::string_view path) {
    flushAudioTrack();
    audioFilePath = std::string(path);
    std::optional<std::filesystem::path> file = folders_.join(platform::BaseDir::Documents, path);
    // The flush above left the handle empty; a refused path and a file that does not open both
    // leave it so and reach the message below.
    if (file) audioTrackHandle_ = mixer_.openStream(*file);
    if (!audioTrackHandle_) {
        platform::consoleLog("cannot open the audio track " + audioFilePath);
        return;
    }
    mixer_.play(audioTrackHandle_);
}

void MediaLib::flushAudioTrack() {
    if (!audioTrackHandle_) return;
    audioTrackHandle_.reset();
    mixer_.stop();
    mixer_.release();
}

void MediaLib::stopAudioTrack() {
    if (audioTrackHandle_) mixer_.stop();
}

void MediaLib::playAudioTrack() {
    if (audioTrackHandle_) mixer_.play(audioTrackHandle_);
}

bool MediaLib::pauseResumeAudioTrack() {
    if (!mixer_.isPlaying()) return false;
    mixer_.pause();
    return true;
}

void MediaLib::seekAudioTrack(double ms) { mixer_.seek(ms); }

std::optional<MediaLib::TrackState> MediaLib::getState() const {
    if (!audioTrackHandle_) return std::nullopt;
    return TrackState{mixer_.isPlaying(), audioTrackHandle_->durationMs() / 1000.0};
}

}  // namespace valdoria

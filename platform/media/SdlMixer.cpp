/*
 * Plays one music stream at a time through SDL2_mixer and answers state queries from the library
 * plus two members. open() has to succeed first: until then openStream() returns null and play()
 * does nothing. A stream goes from openStream() to play(), which keeps a shared reference in
 * stream_. From there state() combines stream_, stopped_ and the library's flags, and pause(),
 * seek() and positionMs() decide by its answer.
 */
#include "platform/media/SdlMixer.h"

#include "platform/media/LibSdlMixer.h"

namespace platform {

namespace {

// The stream as SDL2_mixer holds it.
class SdlStream final : public AudioStream {
public:
    SdlStream(std::filesystem::path file, Mix_Music* music)
        : AudioStream(std::move(file), libsdlMixer().Mix_MusicDuration(music) * 1000.0), music_(music) {}
    ~SdlStream() override { libsdlMixer().Mix_FreeMusic(music_); }
    Mix_Music* music() const { return music_; }

private:
    Mix_Music* music_;
};

Mix_Music* musicOf(const AudioStream* stream) {
    // The cast holds only for streams made by openStream(); a stream of another mixer must not be
    // handed to play().
    return stream ? static_cast<const SdlStream*>(stream)->music() : nullptr;
}

}  // namespace

SdlMixer::~SdlMixer() {
    if (!opened_) return;
    libsdlMixer().Mix_HaltMusic();
    // Dropped while the device is still open, since losing the last reference frees the music.
    stream_.reset();
    libsdlMixer().Mix_CloseAudio();
    libsdlMixer().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::open(std::string& error) {
    if (!libsdlMixer().error.empty()) {
        error = libsdlMixer().error;
        return false;
    }
    if (libsdlMixer().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = libsdlMixer().SDL_GetError();
        return false;
    }
    if (libsdlMixer().Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        // The error text is read before the subsystem is shut down, which could change it.
        error = libsdlMixer().SDL_GetError();
        // Balances the init above: opened_ stays false, so the destructor will not do it.
        libsdlMixer().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    libsdlMixer().Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    opened_ = true;
    return true;
}

std::shared_ptr<AudioStream> SdlMixer::openStream(const std::filesystem::path& file) {
    if (!opened_) return nullptr;
    Mix_Music* music = libsdlMixer().Mix_LoadMUS(file.c_str());
    if (!music) return nullptr;
    return std::make_shared<SdlStream>(file, music);
}

void SdlMixer::play(std::shared_ptr<AudioStream> stream) {
    if (!stream || !opened_) return;
    // Halted first, because replacing stream_ may free the music that was playing.
    libsdlMixer().Mix_HaltMusic();
    stream_ = std::move(stream);
    stopped_ = false;
    libsdlMixer().Mix_PlayMusic(musicOf(stream_.get()), 0);
}

void SdlMixer::pause() {
    if (state() == ChannelState::Playing) libsdlMixer().Mix_PauseMusic();
}

void SdlMixer::stop() {
    if (!stream_) return;
    libsdlMixer().Mix_HaltMusic();
    // Halted music looks finished to the library; this flag is what tells Stopped from Ended.
    stopped_ = true;
}

void SdlMixer::seek(double ms) {
    ChannelState now = state();
    if (now != ChannelState::Playing && now != ChannelState::Paused) return;
    libsdlMixer().Mix_SetMusicPosition(ms / 1000.0);
}

void SdlMixer::release() {
    if (!stream_) return;
    libsdlMixer().Mix_HaltMusic();
    stream_.reset();
    stopped_ = false;
}

ChannelState SdlMixer::state() const {
    if (!stream_) return ChannelState::Empty;
    if (stopped_) return ChannelState::Stopped;
    // Asked before Mix_PlayingMusic, which also reports paused music as playing.
    if (libsdlMixer().Mix_PausedMusic()) return ChannelState::Paused;
    return libsdlMixer().Mix_PlayingMusic() ? ChannelState::Playing : ChannelState::Ended;
}

double SdlMixer::positionMs() const {
    switch (state()) {
        case ChannelState::Playing:
        case ChannelState::Paused: {
            double s = libsdlMixer().Mix_GetMusicPosition(musicOf(stream_.get()));
            // The library answers in seconds, negative when it has no position: 1.25 becomes 1250,
            // -1 becomes 0.
            return s < 0 ? 0 : s * 1000.0;
        }
        case ChannelState::Ended: return stream_->durationMs();
        default: return 0;
    }
}

}  // namespace platform

#include "platform/media/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

namespace {

// The stream as SDL2_mixer holds it.
class SdlStream final : public AudioStream {
public:
    SdlStream(std::filesystem::path file, Mix_Music* music)
        : AudioStream(std::move(file), Mix_MusicDuration(music) * 1000.0), music_(music) {}
    ~SdlStream() override { Mix_FreeMusic(music_); }
    Mix_Music* music() const { return music_; }

private:
    Mix_Music* music_;
};

Mix_Music* musicOf(const AudioStream* stream) {
    return stream ? static_cast<const SdlStream*>(stream)->music() : nullptr;
}

}  // namespace

SdlMixer::~SdlMixer() {
    if (!opened_) return;
    Mix_HaltMusic();
    stream_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    opened_ = true;
    return true;
}

std::shared_ptr<AudioStream> SdlMixer::openStream(const std::filesystem::path& file) {
    if (!opened_) return nullptr;
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) return nullptr;
    return std::make_shared<SdlStream>(file, music);
}

void SdlMixer::play(std::shared_ptr<AudioStream> stream) {
    if (!stream || !opened_) return;
    Mix_HaltMusic();
    stream_ = std::move(stream);
    stopped_ = false;
    Mix_PlayMusic(musicOf(stream_.get()), 0);
}

void SdlMixer::pause() {
    if (state() == ChannelState::Playing) Mix_PauseMusic();
}

void SdlMixer::stop() {
    if (!stream_) return;
    Mix_HaltMusic();
    stopped_ = true;
}

void SdlMixer::seek(double ms) {
    ChannelState now = state();
    if (now != ChannelState::Playing && now != ChannelState::Paused) return;
    Mix_SetMusicPosition(ms / 1000.0);
}

void SdlMixer::release() {
    if (!stream_) return;
    Mix_HaltMusic();
    stream_.reset();
    stopped_ = false;
}

ChannelState SdlMixer::state() const {
    if (!stream_) return ChannelState::Empty;
    if (stopped_) return ChannelState::Stopped;
    if (Mix_PausedMusic()) return ChannelState::Paused;
    return Mix_PlayingMusic() ? ChannelState::Playing : ChannelState::Ended;
}

double SdlMixer::positionMs() const {
    switch (state()) {
        case ChannelState::Playing:
        case ChannelState::Paused: {
            double s = Mix_GetMusicPosition(musicOf(stream_.get()));
            return s < 0 ? 0 : s * 1000.0;
        }
        case ChannelState::Ended: return stream_->durationMs();
        default: return 0;
    }
}

}  // namespace platform

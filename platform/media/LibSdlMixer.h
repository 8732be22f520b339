#pragma once
// SDL2_mixer's functions (and the few of SDL2 that open its audio), opened when the
// window host asks for sound: a headless run never loads SDL or the codecs it brings.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/core/SharedLibrary.h"

namespace platform {

#define VALDORIA_SDL_MIXER_FUNCTIONS(X)                                                                     \
    X(Mix_CloseAudio) X(Mix_FreeMusic) X(Mix_GetMusicPosition) X(Mix_HaltMusic) X(Mix_Init) X(Mix_LoadMUS) \
    X(Mix_MusicDuration) X(Mix_OpenAudio) X(Mix_PauseMusic) X(Mix_PausedMusic) X(Mix_PlayMusic)           \
    X(Mix_PlayingMusic) X(Mix_SetMusicPosition) X(SDL_GetError) X(SDL_InitSubSystem) X(SDL_QuitSubSystem)

struct LibSdlMixer {
    VALDORIA_SDL_MIXER_FUNCTIONS(VALDORIA_FUNCTION_POINTER)
    // Why the library or one of its functions could not be found; empty when all were.
    std::string error;
};

// Opened and bound at the first call; the mixer checks `error` before any other use.
const LibSdlMixer& libsdlMixer();

}  // namespace platform

#pragma once
// SDL2's functions, opened when a window is asked for: a headless run never loads SDL
// and the window-system libraries it brings.
#include <SDL.h>

#include <string>

#include "platform/core/SharedLibrary.h"

namespace platform {

#define VALDORIA_SDL_FUNCTIONS(X)                                                                              \
    X(SDL_CreateRenderer) X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer) X(SDL_DestroyTexture) \
    X(SDL_DestroyWindow) X(SDL_GetCurrentVideoDriver) X(SDL_GetError) X(SDL_GetModState)                      \
    X(SDL_GetRendererOutputSize) X(SDL_GetWindowSize) X(SDL_Init) X(SDL_PollEvent) X(SDL_PushEvent) X(SDL_Quit) \
    X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_RenderReadPixels) X(SDL_SetHint)          \
    X(SDL_SetWindowSize) X(SDL_StartTextInput) X(SDL_UpdateTexture) X(SDL_WaitEventTimeout)

struct LibSdl {
    VALDORIA_SDL_FUNCTIONS(VALDORIA_FUNCTION_POINTER)
    // Why the library or one of its functions could not be found; empty when all were.
    std::string error;
};

// Opened and bound at the first call; the window host checks `error` before any other use.
const LibSdl& libsdl();

}  // namespace platform

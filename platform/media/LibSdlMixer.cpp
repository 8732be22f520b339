#include "platform/media/LibSdlMixer.h"

namespace platform {

const LibSdlMixer& libsdlMixer() {
    // SDL2's own functions are found through the mixer, which depends on it.
    return openedOnce<LibSdlMixer>(VALDORIA_SDL_MIXER_SONAME, [](SharedLibrary& library, LibSdlMixer& functions) {
        return true VALDORIA_SDL_MIXER_FUNCTIONS(VALDORIA_BIND_FUNCTION);
    });
}

}  // namespace platform

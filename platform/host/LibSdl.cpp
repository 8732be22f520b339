/*
 * Expands SDL2's function list after a leading true, binding each into the shared table.
 */
#include "platform/host/LibSdl.h"

namespace platform {

const LibSdl& libsdl() {
    return openedOnce<LibSdl>(VALDORIA_SDL_SONAME, [](SharedLibrary& library, LibSdl& functions) {
        return true VALDORIA_SDL_FUNCTIONS(VALDORIA_BIND_FUNCTION);
    });
}

}  // namespace platform

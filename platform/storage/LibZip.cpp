/*
 * Binds libzip's functions into one shared table that all callers use.
 */
#include "platform/storage/LibZip.h"

namespace platform {

const LibZip& libzip() {
    return openedOnce<LibZip>(VALDORIA_LIBZIP_SONAME, [](SharedLibrary& library, LibZip& functions) {
        return true VALDORIA_LIBZIP_FUNCTIONS(VALDORIA_BIND_FUNCTION);
    });
}

}  // namespace platform

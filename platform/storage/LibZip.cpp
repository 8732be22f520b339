#include "platform/storage/LibZip.h"

#include "platform/core/SharedLibrary.h"

namespace platform {

const LibZip& libzip() {
    static const LibZip functions = [] {
        static SharedLibrary library(VALDORIA_LIBZIP_SONAME);
        LibZip f;
        bool all = true;
#define VALDORIA_LIBZIP_BIND(name) all = library.bind(f.name, #name) && all;
        VALDORIA_LIBZIP_FUNCTIONS(VALDORIA_LIBZIP_BIND)
#undef VALDORIA_LIBZIP_BIND
        if (!all) f.error = library.error();
        return f;
    }();
    return functions;
}

}  // namespace platform

#pragma once
// libzip's functions, opened the first time an archive is read or written. libzip
// brings its compression and encryption libraries with it (libcrypto alone has some
// twenty thousand relocations to apply), which a start that unpacks nothing never needs.
#include <zip.h>

#include <string>

#include "platform/core/SharedLibrary.h"

namespace platform {

#define VALDORIA_LIBZIP_FUNCTIONS(X)                                                                          \
    X(zip_close) X(zip_compression_method_supported) X(zip_dir_add) X(zip_discard) X(zip_error_fini)         \
    X(zip_error_init) X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose) X(zip_file_add)        \
    X(zip_file_get_external_attributes) X(zip_file_set_external_attributes) X(zip_file_strerror)             \
    X(zip_fopen_index) X(zip_fread) X(zip_get_name) X(zip_get_num_entries) X(zip_open) X(zip_open_from_source) \
    X(zip_set_file_compression) X(zip_source_buffer) X(zip_source_buffer_create) X(zip_source_close)         \
    X(zip_source_error) X(zip_source_file) X(zip_source_free) X(zip_source_keep) X(zip_source_open)          \
    X(zip_source_read) X(zip_source_seek) X(zip_source_tell) X(zip_stat_index) X(zip_stat_init) X(zip_strerror)

struct LibZip {
    VALDORIA_LIBZIP_FUNCTIONS(VALDORIA_FUNCTION_POINTER)
    // Why the library or one of its functions could not be found; empty when all were.
    std::string error;
};

// Opened and bound at the first call, from any thread; what opens or makes an archive
// checks `error` first, and everything else works on an archive made that way.
const LibZip& libzip();

}  // namespace platform

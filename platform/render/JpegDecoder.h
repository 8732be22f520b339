#pragma once
// JPEG pictures decoded with libjpeg straight into a cairo surface: the pictures of
// every screen are JPEGs, and decoding them here spares loading SDL2_image (with
// its window and sound libraries) at start. The colours are libjpeg's own, as
// SDL2_image gives them.
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

enum class JpegResult { Decoded, Failed, Unsupported };

// Unsupported: a JPEG of four channels (CMYK), which the general decoder handles.
// Pictures wider or taller than maxSide fail.
JpegResult decodeJpeg(const std::string& path, int maxSide, cairo_surface_t** out);

}  // namespace platform

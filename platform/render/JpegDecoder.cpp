#include "platform/render/JpegDecoder.h"

#include <cairo.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to decodeJpeg, which then frees what it holds.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onFatalError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Damaged data is decoded as far as it goes, without a word on stderr.
void onMessage(j_common_ptr) {}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE kCairoLayout = JCS_EXT_BGRA;  // cairo's ARGB32 word, lowest byte first
#else
constexpr J_COLOR_SPACE kCairoLayout = JCS_EXT_ARGB;
#endif

// Kept apart from decodeJpeg's locals so that the long jump crosses no destructor.
JpegResult decodeBytes(const std::vector<unsigned char>& bytes, int maxSide, cairo_surface_t** out) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.output_message = onMessage;
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return JpegResult::Failed;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.num_components == 4) {
        jpeg_destroy_decompress(&info);
        return JpegResult::Unsupported;
    }
    if (info.image_width > static_cast<JDIMENSION>(maxSide) || info.image_height > static_cast<JDIMENSION>(maxSide)) {
        jpeg_destroy_decompress(&info);
        return JpegResult::Failed;
    }
    info.out_color_space = kCairoLayout;
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(info.output_width),
                                         static_cast<int>(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        jpeg_destroy_decompress(&info);
        cairo_surface_destroy(surface);
        return JpegResult::Failed;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = data + static_cast<size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface);
    *out = surface;
    return JpegResult::Decoded;
}

}  // namespace

JpegResult decodeJpeg(const std::string& path, int maxSide, cairo_surface_t** out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return JpegResult::Failed;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return JpegResult::Failed;
    return decodeBytes(bytes, maxSide, out);
}

}  // namespace platform

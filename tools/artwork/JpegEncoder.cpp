#include "JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs the definitions of <cstdio> before it.
#include <jpeglib.h>

namespace ravelkit::artwork {

namespace {

// The library's default error handler ends the process; this one jumps back to
// the encoder, which then reports the failure.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jumpBack;
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    // The manager is the first member of ErrorManager, so the two share an address.
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jumpBack, 1);
}

void useFullColourResolution(jpeg_compress_struct& info) {
    for (int component = 0; component < info.num_components; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
}

// Kept free of objects with destructors, since an error leaves it through longjmp.
bool encodeRows(QImage& rgb, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    if (setjmp(errors.jumpBack) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(info));
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    useFullColourResolution(info);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.scanLine(static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::optional<QByteArray> encodeJpeg(const QImage& image, int quality) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = encodeRows(rgb, quality, &buffer, &size);
    std::optional<QByteArray> result;
    if (encoded) {
        result = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    }
    // The library allocates the buffer with malloc, also when it stops half-way.
    std::free(buffer);
    return result;
}

}  // namespace ravelkit::artwork

// Test helper: JPEG bytes made with the library's own compressor, and the library's own decode of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// A picture of width x height with components 1 (grey) or 3 (RGB), top row first, as JFIF.
inline std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height,
                                       int components, int quality = 90) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // jpeg_std_error's default error_exit ends the process, so the pixels and sizes passed in must
    // describe a picture the library accepts.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself and enlarges it as
    // needed; both variables hold the final values only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality follows them
    // because they install quantization tables of their own.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<uint8_t*>(pixels.data()) + static_cast<size_t>(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor leaves the malloc'ed output alone; it is copied into the vector
    // and then freed here.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

// The library's decode of JPEG bytes, top row first.
inline std::vector<uint8_t> DecodeJpegDirectly(const std::vector<uint8_t>& bytes, uint32_t* width = nullptr,
                                               uint32_t* height = nullptr, int* components = nullptr) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // output_width and output_components are settled by jpeg_start_decompress, so the buffer is
    // sized after that call.
    const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    std::vector<uint8_t> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (width)
        *width = cinfo.output_width;
    if (height)
        *height = cinfo.output_height;
    if (components)
        *components = cinfo.output_components;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// A gradient with some grain, so that it does not compress to almost nothing.
inline std::vector<uint8_t> GradientPixels(uint32_t width, uint32_t height, int components) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * components);
    // Example for width 96, x = 95, y = 0, c = 0: the ramp gives 255, the grain (752305 >> 3) % 40
    // = 38, and 293 & 0xFF wraps to 37. A width of 1 divides by 1 instead of 0.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels[(static_cast<size_t>(y) * width + x) * components + c] = static_cast<uint8_t>(
                    (x * 255 / (width > 1 ? width - 1 : 1) + y * 3 + c * 60 + ((x * 7919 + y * 104729) >> 3) % 40) &
                    0xFF);
    return pixels;
}

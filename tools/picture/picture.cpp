/*
 * Reads a PNG into a 32-bit image, splits it into colour and opacity, and encodes images as TGA or
 * JPEG. The images keep their bottom row first: ReadPng flips the rows on the way in and JpegBytes
 * flips them back on the way out. ColourOf and OpacityOf expect the four-byte pixels ReadPng
 * delivers, and their 24-bit and 8-bit results are the two depths JpegBytes accepts. The encoders
 * return bytes in memory, which WritePicture passes on to a file.
 */
#include "tools/picture/picture.h"

#include "engine/core/files/memorystream.h"
#include "engine/texture/tgacodec.h"
#include "tools/toolio/toolio.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <png.h>
#include <vector>

namespace picture {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The manager must stay the first member: OnJpegError gets a pointer to it and casts that to the
// whole struct.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects its error handler not to return, and the default one ends the program. The jump
// goes back to the setjmp in JpegBytes instead.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

bool EndsWith(const std::string& text, const char* ending) {
    const std::string tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// Writes to image only after the whole picture has been decoded, so a failure leaves it as it was.
bool ReadPng(const std::string& path, Image& image, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&png, file.get())) {
        error = path + ": " + png.message;
        return false;
    }
    // Tested before the pixel buffer is allocated, so the header of a file cannot ask for an
    // oversized one.
    if (png.width == 0 || png.height == 0 || png.width > TGA_MAX_SIDE || png.height > TGA_MAX_SIDE) {
        // The read was begun but will not be finished, so its state has to be freed here.
        png_image_free(&png);
        error = path + ": the picture must be 1 to 16384 pixels on each side";
        return false;
    }
    // Must be set before the size and stride macros, which work from it. With four bytes per
    // pixel, 100 x 50 pixels need 20000 bytes and a stride of 400.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(png));
    // A negative stride stores the bottom row first, the order of the program's images.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    // The start of the buffer is passed even with a negative stride, as libpng finds the last row
    // itself.
    if (!png_image_finish_read(&png, nullptr, rows.data(), stride, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image.Allocate(png.width, png.height, 32);
    image.m_pixels = std::move(rows);
    return true;
}

// Needs a 32-bit image, since it steps four bytes per source pixel and drops the fourth.
Image ColourOf(const Image& image) {
    Image colour;
    colour.Allocate(image.m_width, image.m_height, 24);
    const size_t count = static_cast<size_t>(image.m_width) * image.m_height;
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            colour.m_pixels[i * 3 + c] = image.m_pixels[i * 4 + c];
    return colour;
}

// Takes byte 3 of each four-byte pixel, the alpha value, so it needs a 32-bit image too.
Image OpacityOf(const Image& image) {
    Image opacity;
    opacity.Allocate(image.m_width, image.m_height, 8);
    const size_t count = static_cast<size_t>(image.m_width) * image.m_height;
    for (size_t i = 0; i < count; ++i)
        opacity.m_pixels[i] = image.m_pixels[i * 4 + 3];
    return opacity;
}

// An empty string means the codec refused the image, and callers test for that.
std::string TgaBytes(const Image& image) {
    cMemoryStream out;
    if (!TgaCodec().Write(image, out))
        return std::string();
    return std::string(out.GetData(), out.GetData() + out.GetSize());
}

// Refuses an empty image and depths other than 24 and 8, so a 32-bit picture has to go through
// ColourOf first. bytes is left empty on failure.
bool JpegBytes(const Image& image, int quality, std::string& bytes) {
    bytes.clear();
    if (image.IsEmpty() || (image.m_depth != 24 && image.m_depth != 8))
        return false;
    jpeg_compress_struct info{};
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    // Set after jpeg_std_error, which fills in the default handlers and would overwrite it.
    failure.manager.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = image.m_width;
    info.image_height = image.m_height;
    info.input_components = image.m_depth == 24 ? 3 : 1;
    info.in_color_space = image.m_depth == 24 ? JCS_RGB : JCS_GRAYSCALE;
    // Picks its defaults from in_color_space, so that is set before. The quality comes after, or
    // the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The file stores the top row first.
    while (info.next_scanline < info.image_height) {
        // With 4 rows, scanlines 0 to 3 take rows 3 to 0. The cast is there because libjpeg asks
        // for a non-const row.
        JSAMPROW row = const_cast<JSAMPROW>(image.Row(image.m_height - 1 - info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied only after jpeg_finish_compress, which writes out the last data and sets buffer and
    // size.
    bytes.assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

// The ending is compared case by case, so only ".jpg" in lower case gives a JPEG and other names
// give a TGA. quality has no effect on a TGA.
bool WritePicture(const Image& image, const std::string& path, int quality, std::string& error) {
    std::string bytes;
    if (EndsWith(path, ".jpg")) {
        if (!JpegBytes(image, quality, bytes)) {
            error = path + ": the JPEG library refuses the picture";
            return false;
        }
    } else {
        bytes = TgaBytes(image);
        if (bytes.empty()) {
            error = path + ": the TGA writer refuses the picture";
            return false;
        }
    }
    return toolio::WriteOutputFile(path, bytes, error);
}

} // namespace picture

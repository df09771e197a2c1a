// The picture converter: turns a rasterised PNG (for the sample game, the output of rsvg-convert) into
// the texture files the program reads: a 24-bit TGA or a JFIF JPEG for the colours, and an 8-bit grey
// TGA for the opacity, which a shader merges into the texture's alpha.
#pragma once

#include "engine/texture/image.h"

#include <string>

namespace picture {

// Reads a PNG of any colour type and depth into a 32-bit image (row 0 the bottom row, as the program's
// images are); false with a message when the file is not a readable PNG or is larger than the program
// reads.
bool ReadPng(const std::string& path, Image& image, std::string& error);

// The colour channels of a 32-bit image as a 24-bit image.
Image ColourOf(const Image& image);
// The alpha channel of a 32-bit image as an 8-bit image.
Image OpacityOf(const Image& image);

// The bytes of an uncompressed TGA, written by the program's own codec.
std::string TgaBytes(const Image& image);
// The bytes of a JFIF JPEG of a 24-bit or 8-bit image at the quality (1 to 100); false when the library
// refuses the image.
bool JpegBytes(const Image& image, int quality, std::string& bytes);

// Writes the image as a JPEG when the path ends in ".jpg" and as a TGA otherwise, through a temporary file
// in the same folder; false with a message when it cannot be written.
bool WritePicture(const Image& image, const std::string& path, int quality, std::string& error);

} // namespace picture

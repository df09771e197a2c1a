// picture: converts a PNG into the program's texture files.
//   picture <input.png> <colour.tga|colour.jpg> [--opacity <opacity.tga>] [--quality <1..100>]
// The colours are written as a 24-bit TGA or a JPEG (by the extension); --opacity also writes the alpha
// channel as an 8-bit TGA, the opacity image of a shader.
#include "tools/picture/picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: picture <input.png> <colour.tga|colour.jpg> [--opacity <opacity.tga>] "
                         "[--quality <1..100>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    std::string opacity_path;
    int quality = 90;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--opacity" && i + 1 < argc) {
            opacity_path = argv[++i];
        } else if (option == "--quality" && i + 1 < argc) {
            quality = std::atoi(argv[++i]);
            if (quality < 1 || quality > 100)
                return Usage();
        } else {
            return Usage();
        }
    }
    Image image;
    std::string error;
    if (!picture::ReadPng(argv[1], image, error) ||
        !picture::WritePicture(picture::ColourOf(image), argv[2], quality, error) ||
        (!opacity_path.empty() && !picture::WritePicture(picture::OpacityOf(image), opacity_path, quality, error))) {
        std::fprintf(stderr, "picture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// picture: converts a PNG into the program's texture files.
//   picture <input.png> <colour.tga|colour.jpg> [--opacity <opacity.tga>] [--quality <1..100>]
// The colours are written as a 24-bit TGA or a JPEG (by the extension); --opacity also writes the alpha
// channel as an 8-bit TGA, the opacity image of a shader. Both outputs are written or neither.
#include "tools/picture/picture.h"
#include "tools/toolio/toolio.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char USAGE[] = "usage: picture <input.png> <colour.tga|colour.jpg> [--opacity <opacity.tga>] "
                     "[--quality <1..100>]\n";
const char HELP[] =
    "Converts a PNG (any colour type) into the texture files the program reads: the colours as a 24-bit\n"
    "TGA or a JPEG (by the output's extension, --quality for the JPEG, default 90), and with --opacity\n"
    "the alpha channel as an 8-bit TGA, the opacity picture of a shader. Pictures drawn as textures need\n"
    "sides of powers of two (64, 128, 256, ...).\n";

int Usage() {
    std::fprintf(stderr, "%s", USAGE);
    return 2;
}

// The bytes of the image in the format the path's extension names.
bool Bytes(const Image& image, const std::string& path, int quality, std::string& bytes, std::string& error) {
    if (path.ends_with(".jpg")) {
        if (picture::JpegBytes(image, quality, bytes))
            return true;
        error = path + ": the JPEG library refuses the picture";
        return false;
    }
    bytes = picture::TgaBytes(image);
    if (!bytes.empty())
        return true;
    error = path + ": the TGA writer refuses the picture";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (toolio::WantsHelp(argc, argv)) {
        std::printf("%s\n%s", USAGE, HELP);
        return 0;
    }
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
    toolio::OutputFiles outputs(1);
    outputs[0].first = argv[2];
    bool ok = toolio::HasExtension(argv[2], {".tga", ".jpg"}, error) &&
              (opacity_path.empty() || toolio::HasExtension(opacity_path, {".tga"}, error)) &&
              picture::ReadPng(argv[1], image, error) &&
              Bytes(picture::ColourOf(image), outputs[0].first, quality, outputs[0].second, error);
    if (ok && !opacity_path.empty()) {
        outputs.emplace_back(opacity_path, std::string());
        ok = Bytes(picture::OpacityOf(image), opacity_path, quality, outputs[1].second, error);
    }
    if (!ok || !toolio::WriteOutputFiles(outputs, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

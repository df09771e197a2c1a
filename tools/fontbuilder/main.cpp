// fontbuilder: writes a font (glyph file, font texture and font description) from a TrueType font.
//   fontbuilder <font.ttf> <pixel size> <group folder> <font name> [options]
//     --chars <UTF-8 text>   the characters (default: Latin, Latin-1, Cyrillic and punctuation)
//     --size <units>         glyph quad height in GUI units (default: the line height in pixels)
//     --space <fraction>     advance of characters without a glyph (default 0.3)
//     --shift <factor>       spacing factor (default 1)
//     --upper-case           lower-case letters without a glyph use the upper-case one
// Example: fontbuilder /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 32 data 'fonts\dejavu32'
#include "tools/fontbuilder/fontbuilder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: fontbuilder <font.ttf> <pixel size> <group folder> <font name> [--chars TEXT] "
                         "[--size UNITS] [--space FRACTION] [--shift FACTOR] [--upper-case]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        return Usage();
    fontbuilder::Options options;
    options.font_path = argv[1];
    options.pixel_size = std::atoi(argv[2]);
    options.characters = fontbuilder::DefaultCharacters();
    const std::string folder = argv[3];
    const std::string name = argv[4];
    fontbuilder::FontSettings settings;
    settings.space = 0.3f;
    float size = 0.0f;
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        const bool has_value = i + 1 < argc;
        if (option == "--upper-case")
            settings.upper_case = true;
        else if (option == "--chars" && has_value)
            options.characters = fontbuilder::Utf8ToUnits(argv[++i]);
        else if (option == "--size" && has_value)
            size = std::strtof(argv[++i], nullptr);
        else if (option == "--space" && has_value)
            settings.space = std::strtof(argv[++i], nullptr);
        else if (option == "--shift" && has_value)
            settings.shift = std::strtof(argv[++i], nullptr);
        else
            return Usage();
    }

    fontbuilder::Atlas atlas;
    std::string error;
    if (!fontbuilder::RenderFont(options, atlas, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    settings.size = size > 0.0f ? size : static_cast<float>(atlas.line_height);
    if (!fontbuilder::WriteFontFiles(folder, name, atlas, settings, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu glyphs, texture %d x %d, line height %d px\n", name.c_str(), atlas.glyphs.size(), atlas.width,
                atlas.height, atlas.line_height);
    for (const uint16_t code : atlas.missing)
        std::printf("  not in the font: U+%04X\n", code);
    return 0;
}

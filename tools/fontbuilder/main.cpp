// fontbuilder: writes a font (glyph file, font texture and font description) from a TrueType font.
//   fontbuilder <font.ttf> <pixel size> <group folder> <font name> [options]
//     --chars <UTF-8 text>   the characters (default: Latin, Latin-1, Cyrillic and punctuation)
//     --size <units>         glyph quad height in GUI units (default: the line height in pixels)
//     --space <fraction>     advance of characters without a glyph (default 0.3)
//     --shift <factor>       spacing factor (default 1)
//     --upper-case           lower-case letters without a glyph use the upper-case one
// Example: fontbuilder /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 32 data 'fonts\dejavu32'
#include "tools/fontbuilder/fontbuilder.h"
#include "tools/toolio/toolio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char USAGE[] = "usage: fontbuilder <font.ttf> <pixel size> <group folder> <font name> [--chars TEXT] "
                     "[--size UNITS] [--space FRACTION] [--shift FACTOR] [--upper-case]\n";
const char HELP[] =
    "Renders a TrueType font at the pixel size into a font of the group folder: the glyph file\n"
    "<name>_glyphs.fnt, the texture <name>_texture.tga and the font description <name>.resource (the\n"
    "\"font\" resource <name>, backslashes between folders). All three are written or none.\n"
    "  --chars TEXT      the characters, UTF-8 (default: Latin, Latin-1, Cyrillic and punctuation)\n"
    "  --size UNITS      glyph quad height in GUI units (default: the line height in pixels)\n"
    "  --space FRACTION  advance of characters without a glyph (default 0.3)\n"
    "  --shift FACTOR    spacing factor (default 1)\n"
    "  --upper-case      lower-case letters without a glyph use the upper-case one\n"
    "In content/, a .font file holds \"<key> <value>\" lines: font (a file of the DejaVu folder), pixels,\n"
    "size, space, shift and upper_case.\n";

int Usage() {
    std::fprintf(stderr, "%s", USAGE);
    return 2;
}

// A whole argument as a finite number; false for anything else ("12px", "inf", "").
bool Number(const char* text, float& value) {
    char* end = nullptr;
    value = std::strtof(text, &end);
    return *text != '\0' && *end == '\0' && std::isfinite(value);
}

int BadValue(const std::string& option, const char* value) {
    std::fprintf(stderr, "fontbuilder: %s takes a number, not \"%s\"\n", option.c_str(), value);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (toolio::WantsHelp(argc, argv)) {
        std::printf("%s\n%s", USAGE, HELP);
        return 0;
    }
    if (argc < 5)
        return Usage();
    fontbuilder::Options options;
    options.font_path = argv[1];
    float pixel_size = 0.0f;
    if (!Number(argv[2], pixel_size) || pixel_size != std::floor(pixel_size) || pixel_size < 0 || pixel_size > 4096)
        return BadValue("the pixel size", argv[2]);
    options.pixel_size = static_cast<int>(pixel_size);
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
        else if (option == "--size" || option == "--space" || option == "--shift") {
            if (!has_value)
                return Usage();
            float& target = option == "--size" ? size : option == "--space" ? settings.space : settings.shift;
            if (!Number(argv[++i], target))
                return BadValue(option, argv[i]);
        } else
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

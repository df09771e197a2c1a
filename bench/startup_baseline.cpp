// The baseline of startup_bench: a bare SDL + OpenGL program that opens a 1024 x 768 window, reads and
// decodes the pictures the program's first frame draws (JPEG through libjpeg, TGA by hand, an opacity
// picture merged into its diffuse picture's alpha), uploads each as one texture, draws each as a blended
// quad and presents. Started from the program folder (the folder that holds "data"); "--fullscreen"
// puts the window over the display as the program's default video mode does; "--shown" reads and draws only
// what that frame shows, the logo over a white screen.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// The main menu with the first-profile dialog over it and the logo over both: the pictures, the font
// textures of its texts, and the opacity pictures merged into them.
struct Picture {
    const char* diffuse;
    const char* opacity;
};
constexpr Picture FIRST_SCREEN[] = {
    {"data/gui/windows/main_menu/pictures/backdrop.jpg", nullptr},
    {"data/fonts/dejavu_serif_bold_32_texture.tga", nullptr},
    {"data/gui/windows/pictures/plate.jpg", nullptr},
    {"data/fonts/dejavu_sans_24_texture.tga", nullptr},
    {"data/gui/windows/pictures/panel.jpg", nullptr},
    {"data/fonts/dejavu_sans_18_texture.tga", nullptr},
    {"data/gui/windows/pictures/field.jpg", nullptr},
    {"data/gui/windows/logo_window/pictures/logo.tga", "data/gui/windows/logo_window/pictures/logo_opacity.tga"},
};

// Pixels as RGBA bytes, top row first.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, Rgba& out) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + static_cast<size_t>(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Uncompressed true-colour (24 or 32 bits) and colour-mapped (8 bits into 24-bit entries) pictures, the
// kinds the sample game's pictures are stored in.
bool DecodeTga(const std::vector<uint8_t>& bytes, Rgba& out) {
    if (bytes.size() < 18)
        return false;
    const uint8_t* h = bytes.data();
    const int type = h[2];
    const size_t map_length = h[5] | (h[6] << 8);
    const int map_bits = h[7];
    out.width = h[12] | (h[13] << 8);
    out.height = h[14] | (h[15] << 8);
    const int depth = h[16];
    const bool top_first = (h[17] & 0x20) != 0;
    const uint8_t* map = h + 18 + h[0];
    const uint8_t* data = map + (h[1] ? map_length * map_bits / 8 : 0);
    const size_t count = static_cast<size_t>(out.width) * out.height;
    const size_t bytes_per_pixel = static_cast<size_t>(depth / 8);
    if ((type != 1 && type != 2) || (type == 1 && (map_bits != 24 || depth != 8)) ||
        (type == 2 && depth != 24 && depth != 32) || data + count * bytes_per_pixel > bytes.data() + bytes.size())
        return false;
    out.pixels.resize(count * 4);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* in =
            data + static_cast<size_t>(top_first ? y : out.height - 1 - y) * out.width * bytes_per_pixel;
        uint8_t* row = out.pixels.data() + static_cast<size_t>(y) * out.width * 4;
        for (int x = 0; x < out.width; ++x, in += bytes_per_pixel, row += 4) {
            const uint8_t* bgr = type == 1 ? map + in[0] * 3 : in;
            row[0] = bgr[2];
            row[1] = bgr[1];
            row[2] = bgr[0];
            row[3] = depth == 32 ? in[3] : 255;
        }
    }
    return true;
}

bool Decode(const char* path, Rgba& out) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    const size_t length = std::strlen(path);
    return length > 4 && std::strcmp(path + length - 4, ".jpg") == 0 ? DecodeJpeg(bytes, out) : DecodeTga(bytes, out);
}

GLuint Upload(const Picture& picture) {
    Rgba image;
    if (!Decode(picture.diffuse, image)) {
        std::fprintf(stderr, "startup_baseline: cannot read %s\n", picture.diffuse);
        return 0;
    }
    Rgba opacity;
    if (picture.opacity && Decode(picture.opacity, opacity) && opacity.width == image.width &&
        opacity.height == image.height)
        for (size_t i = 0; i < image.pixels.size(); i += 4)
            image.pixels[i + 3] = opacity.pixels[i];
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    return texture;
}

void DrawQuad(GLuint texture, float left, float top, float right, float bottom) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, top);
    glTexCoord2f(1, 0);
    glVertex2f(right, top);
    glTexCoord2f(1, 1);
    glVertex2f(right, bottom);
    glTexCoord2f(0, 1);
    glVertex2f(left, bottom);
    glEnd();
}

} // namespace

int main(int argc, char** argv) {
    bool fullscreen = false, shown = false;
    for (int i = 1; i < argc; ++i) {
        fullscreen = fullscreen || std::strcmp(argv[i], "--fullscreen") == 0;
        shown = shown || std::strcmp(argv[i], "--shown") == 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("startup_baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return 1;
    if (fullscreen) {
        // Without a window manager nothing would move the window over the display.
        SDL_SetWindowPosition(window, 0, 0);
        SDL_ShowWindow(window);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_ShowWindow(window);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    SDL_GL_SetSwapInterval(1);

    std::vector<GLuint> textures;
    for (const Picture& picture : FIRST_SCREEN)
        if (!shown || &picture == &FIRST_SCREEN[std::size(FIRST_SCREEN) - 1])
            textures.push_back(Upload(picture));

    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 768, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    if (shown) {
        glDisable(GL_TEXTURE_2D);
        DrawQuad(0, 0, 0, 1024, 768);
        glEnable(GL_TEXTURE_2D);
        DrawQuad(textures[0], 256, 256, 768, 512);
    }
    for (size_t i = 0; i < textures.size() && !shown; ++i) {
        const float inset = 16.0f * static_cast<float>(i);
        DrawQuad(textures[i], inset, inset, 1024 - inset, 768 - inset);
    }
    SDL_GL_SwapWindow(window);

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

/*
 * Paints a 32 by 32 picture into an SDL surface, and that surface itself is the icon handle:
 * SetWindowIcon hands it to SDL and DestroyIcon frees it.
 */
#include "platform/window/icon.h"

#include "platform/window/window.h"

#include <SDL.h>

#include <cmath>

HICON LoadProgramIcon() {
    constexpr int SIZE = 32;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    // A gold ring around a dark-green disc.
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // 15.5 is the middle of pixels 0 to 31. Corner (0, 0) lies about 21.9 away and stays
            // transparent.
            const float dx = static_cast<float>(x) - 15.5f;
            const float dy = static_cast<float>(y) - 15.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The pitch is in bytes and may include padding, so rows are not assumed to be 128
            // bytes apart.
            uint8_t* p = pixels + y * surface->pitch + x * 4;
            if (r > 15.5f) {
                p[0] = p[1] = p[2] = p[3] = 0;
            } else if (r > 12.0f) {
                p[0] = 214, p[1] = 170, p[2] = 60, p[3] = 255;
            } else {
                p[0] = 24, p[1] = 64, p[2] = 40, p[3] = 255;
            }
        }
    }
    return surface;
}

void SetWindowIcon(HWND window, HICON icon) {
    if (SDL_Window* sdl = PlatformWindowSdl(window); sdl && icon)
        SDL_SetWindowIcon(sdl, static_cast<SDL_Surface*>(icon));
}

void DestroyIcon(HICON icon) {
    if (icon)
        SDL_FreeSurface(static_cast<SDL_Surface*>(icon));
}

// Key codes: SDL key symbols to the virtual-key codes the window procedure records.
#pragma once

#include <cstdint>

// The virtual-key code of an SDL key symbol; 0 for keys without one.
uint16_t VirtualKeyFromSdl(int32_t sdl_keycode);

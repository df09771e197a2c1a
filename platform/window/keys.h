// Key codes: SDL keys to the virtual-key codes the window procedure records.
#pragma once

#include <cstdint>

// The virtual-key code of an SDL key; 0 for keys without one. Letter and digit keys, the function keys
// and the 102nd key give the code of their position (a US keyboard's), whatever the layout types on
// them; other keys give the code of their symbol, or of their position when the symbol has none.
uint16_t VirtualKeyFromSdl(int32_t sdl_keycode, int32_t sdl_scancode);

/*
 * Translates an SDL key press into a Windows virtual-key code. VirtualKeyFromSdl asks three
 * sources in turn and takes the first nonzero answer: the key's physical position, then the symbol
 * it produces, then the US meaning of its scan code. Zero means undecided within the helpers and
 * no code at all in the final result.
 */
#include "platform/window/keys.h"

#include "platform/input/dinput.h"
#include "platform/input/keyboardlayout.h"
#include "platform/window/win32.h"

#include <SDL.h>

namespace {

// The code of a key by its position; 0 for positions this does not decide.
uint16_t VirtualKeyOfPosition(int32_t scancode) {
    // Letters go by position, whatever the layout prints on them: the key labelled A on a French
    // keyboard sits at SDL's Q position and gives 'Q'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint16_t>('1' + (scancode - SDL_SCANCODE_1));
    // SDL places 0 after 9 in its scancodes, so it cannot join the range above.
    if (scancode == SDL_SCANCODE_0)
        return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<uint16_t>(VK_F1 + (scancode - SDL_SCANCODE_F1));
    // F13 to F24 form a separate run in SDL's numbering, not a continuation of F12.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return static_cast<uint16_t>(VK_F13 + (scancode - SDL_SCANCODE_F13));
    if (scancode == SDL_SCANCODE_NONUSBACKSLASH)
        return VK_OEM_102;
    return 0;
}

// Letters and digits are handled here as well, for events whose scancode did not settle the
// matter.
uint16_t VirtualKeyOfSymbol(int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<uint16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<uint16_t>(VK_F1 + (key - SDLK_F1));
    // Keypad 5 gives VK_NUMPAD0 + 1 + 4, the code of numpad 5. Keypad 0 follows 9 in SDL, so the
    // table holds it.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<uint16_t>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));

    struct Entry {
        int32_t sdl;
        uint16_t vk;
    };
    // Left and right Shift, Ctrl and Alt share one code each, as do both Enter keys, so the side
    // is lost here.
    static constexpr Entry TABLE[] = {
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_TAB, VK_TAB},
        {SDLK_CLEAR, VK_CLEAR},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_PAUSE, VK_PAUSE},
        {SDLK_CAPSLOCK, VK_CAPITAL},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_END, VK_END},
        {SDLK_HOME, VK_HOME},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_PRINTSCREEN, VK_SNAPSHOT},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_LGUI, VK_LWIN},
        {SDLK_RGUI, VK_RWIN},
        {SDLK_APPLICATION, VK_APPS},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_MULTIPLY, VK_MULTIPLY},
        {SDLK_KP_PLUS, VK_ADD},
        {SDLK_KP_MINUS, VK_SUBTRACT},
        {SDLK_KP_PERIOD, VK_DECIMAL},
        {SDLK_KP_DIVIDE, VK_DIVIDE},
        {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
        {SDLK_SCROLLLOCK, VK_SCROLL},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
        {SDLK_SEMICOLON, VK_OEM_1},
        {SDLK_EQUALS, VK_OEM_PLUS},
        {SDLK_COMMA, VK_OEM_COMMA},
        {SDLK_MINUS, VK_OEM_MINUS},
        {SDLK_PERIOD, VK_OEM_PERIOD},
        {SDLK_SLASH, VK_OEM_2},
        {SDLK_BACKQUOTE, VK_OEM_3},
        {SDLK_LEFTBRACKET, VK_OEM_4},
        {SDLK_BACKSLASH, VK_OEM_5},
        {SDLK_RIGHTBRACKET, VK_OEM_6},
        {SDLK_QUOTE, VK_OEM_7},
    };
    for (const Entry& entry : TABLE)
        if (entry.sdl == key)
            return entry.vk;
    return 0;
}

} // namespace

// Position must come first: asking the symbol first would make letter keys follow the layout.
uint16_t VirtualKeyFromSdl(int32_t key, int32_t scancode) {
    if (const uint16_t vk = VirtualKeyOfPosition(scancode))
        return vk;
    if (const uint16_t vk = VirtualKeyOfSymbol(key))
        return vk;
    // A symbol of another script (a Cyrillic letter on the semicolon key): the key's US code.
    const uint8_t dik = DikFromSdlScancode(scancode);
    // A scancode with no DIK code yields 0 without asking MapVirtualKeyA.
    return dik ? static_cast<uint16_t>(MapVirtualKeyA(dik, MAPVK_VSC_TO_VK)) : 0;
}

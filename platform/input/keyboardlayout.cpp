/*
 * Answers the keyboard calls of the window system from fixed tables: characters per built-in
 * layout, and one mapping from scan codes to virtual keys that both layouts share. The active and
 * loaded layouts are process-wide globals without a lock, so changing layouts and translating keys
 * belong on one thread. GetKeyboardState turns the input backend's scan codes into virtual keys
 * with modifier and lock bits; ToUnicode then combines a key, that state and the active layout
 * into one UTF-16 unit.
 */
#include "platform/input/keyboardlayout.h"

#include "platform/input/dinput.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t LANG_ENGLISH_US = 0x0409;
constexpr uint16_t LANG_RUSSIAN = 0x0419;

struct KeyChars {
    uint8_t scan;
    uint16_t base;
    uint16_t shifted;
};

// Characters by scan code; letters are the entries whose base and shifted forms differ in case.
constexpr KeyChars US_KEYS[] = {
    {0x02, '1', '!'},  {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},  {0x07, '6', '^'},
    {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'},  {0x0D, '=', '+'},
    {0x10, 'q', 'Q'},  {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'},
    {0x16, 'u', 'U'},  {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'},  {0x1B, ']', '}'},
    {0x1E, 'a', 'A'},  {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'},  {0x23, 'h', 'H'},
    {0x24, 'j', 'J'},  {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'},  {0x30, 'b', 'B'},
    {0x31, 'n', 'N'},  {0x32, 'm', 'M'}, {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'},  {0x56, '\\', '|'},
};

constexpr KeyChars RUSSIAN_KEYS[] = {
    {0x02, '1', '!'},       {0x03, '2', '"'},       {0x04, '3', 0x2116},    {0x05, '4', ';'},
    {0x06, '5', '%'},       {0x07, '6', ':'},       {0x08, '7', '?'},       {0x09, '8', '*'},
    {0x0A, '9', '('},       {0x0B, '0', ')'},       {0x0C, '-', '_'},       {0x0D, '=', '+'},
    {0x10, 0x0439, 0x0419}, {0x11, 0x0446, 0x0426}, {0x12, 0x0443, 0x0423}, {0x13, 0x043A, 0x041A},
    {0x14, 0x0435, 0x0415}, {0x15, 0x043D, 0x041D}, {0x16, 0x0433, 0x0413}, {0x17, 0x0448, 0x0428},
    {0x18, 0x0449, 0x0429}, {0x19, 0x0437, 0x0417}, {0x1A, 0x0445, 0x0425}, {0x1B, 0x044A, 0x042A},
    {0x1E, 0x0444, 0x0424}, {0x1F, 0x044B, 0x042B}, {0x20, 0x0432, 0x0412}, {0x21, 0x0430, 0x0410},
    {0x22, 0x043F, 0x041F}, {0x23, 0x0440, 0x0420}, {0x24, 0x043E, 0x041E}, {0x25, 0x043B, 0x041B},
    {0x26, 0x0434, 0x0414}, {0x27, 0x0436, 0x0416}, {0x28, 0x044D, 0x042D}, {0x29, 0x0451, 0x0401},
    {0x2B, '\\', '/'},      {0x2C, 0x044F, 0x042F}, {0x2D, 0x0447, 0x0427}, {0x2E, 0x0441, 0x0421},
    {0x2F, 0x043C, 0x041C}, {0x30, 0x0438, 0x0418}, {0x31, 0x0442, 0x0422}, {0x32, 0x044C, 0x042C},
    {0x33, 0x0431, 0x0411}, {0x34, 0x044E, 0x042E}, {0x35, '.', ','},       {0x56, '\\', '/'},
};

struct Layout {
    uint16_t language;
    const KeyChars* keys;
    size_t count;
};

// Order matters: g_loaded uses the same indexes, and UnloadKeyboardLayout takes index 0 to be US
// English, the layout that cannot be unloaded.
constexpr Layout LAYOUTS[] = {
    {LANG_ENGLISH_US, US_KEYS, sizeof US_KEYS / sizeof US_KEYS[0]},
    {LANG_RUSSIAN, RUSSIAN_KEYS, sizeof RUSSIAN_KEYS / sizeof RUSSIAN_KEYS[0]},
};

const Layout* FindLayout(uint16_t language) {
    for (const Layout& layout : LAYOUTS)
        if (layout.language == language)
            return &layout;
    return nullptr;
}

// Puts the language in both halves, so 0x0419 becomes 0x04190419; the layout calls read it back
// from the low 16 bits.
HKL HandleOf(uint16_t language) {
    return (static_cast<HKL>(language) << 16) | language;
}

// Loaded layouts (US English always) and the active one.
bool g_loaded[sizeof LAYOUTS / sizeof LAYOUTS[0]] = {true, false};
// Names a layout that is loaded: activation checks g_loaded first, and unloading the active layout
// resets this to US English.
uint16_t g_active = LANG_ENGLISH_US;

int LayoutIndex(uint16_t language) {
    for (size_t i = 0; i < sizeof LAYOUTS / sizeof LAYOUTS[0]; ++i)
        if (LAYOUTS[i].language == language)
            return static_cast<int>(i);
    return -1;
}

// Virtual keys of the scan codes (US positions; the built-in layouts keep them).
struct ScanKey {
    uint8_t scan;
    uint8_t vk;
};
// The keypad digits are listed under their movement keys, as with Num Lock off; KeypadChar
// supplies the digits. Scan codes may share a virtual key, such as both Enter keys on VK_RETURN,
// but the lookup stops at the first entry for a scan code.
constexpr ScanKey SCAN_KEYS[] = {
    {DIK_ESCAPE, VK_ESCAPE},
    {DIK_BACK, VK_BACK},
    {DIK_TAB, VK_TAB},
    {DIK_RETURN, VK_RETURN},
    {DIK_LCONTROL, VK_CONTROL},
    {DIK_LSHIFT, VK_SHIFT},
    {DIK_RSHIFT, VK_SHIFT},
    {DIK_LMENU, VK_MENU},
    {DIK_SPACE, VK_SPACE},
    {DIK_CAPITAL, VK_CAPITAL},
    {DIK_NUMLOCK, VK_NUMLOCK},
    {DIK_SCROLL, VK_SCROLL},
    {DIK_MINUS, VK_OEM_MINUS},
    {DIK_EQUALS, VK_OEM_PLUS},
    {DIK_LBRACKET, VK_OEM_4},
    {DIK_RBRACKET, VK_OEM_6},
    {DIK_SEMICOLON, VK_OEM_1},
    {DIK_APOSTROPHE, VK_OEM_7},
    {DIK_GRAVE, VK_OEM_3},
    {DIK_BACKSLASH, VK_OEM_5},
    {DIK_COMMA, VK_OEM_COMMA},
    {DIK_PERIOD, VK_OEM_PERIOD},
    {DIK_SLASH, VK_OEM_2},
    {DIK_OEM_102, VK_OEM_102},
    {DIK_MULTIPLY, VK_MULTIPLY},
    {DIK_SUBTRACT, VK_SUBTRACT},
    {DIK_ADD, VK_ADD},
    {DIK_NUMPAD7, VK_HOME},
    {DIK_NUMPAD8, VK_UP},
    {DIK_NUMPAD9, VK_PRIOR},
    {DIK_NUMPAD4, VK_LEFT},
    {DIK_NUMPAD5, VK_CLEAR},
    {DIK_NUMPAD6, VK_RIGHT},
    {DIK_NUMPAD1, VK_END},
    {DIK_NUMPAD2, VK_DOWN},
    {DIK_NUMPAD3, VK_NEXT},
    {DIK_NUMPAD0, VK_INSERT},
    {DIK_DECIMAL, VK_DELETE},
    {DIK_F11, VK_F1 + 10},
    {DIK_F12, VK_F12},
    {DIK_F13, VK_F13},
    {DIK_F14, VK_F13 + 1},
    {DIK_F15, VK_F13 + 2},
    // Extended keys.
    {DIK_NUMPADENTER, VK_RETURN},
    {DIK_RCONTROL, VK_CONTROL},
    {DIK_DIVIDE, VK_DIVIDE},
    {DIK_RMENU, VK_MENU},
    {DIK_HOME, VK_HOME},
    {DIK_UP, VK_UP},
    {DIK_PRIOR, VK_PRIOR},
    {DIK_LEFT, VK_LEFT},
    {DIK_RIGHT, VK_RIGHT},
    {DIK_END, VK_END},
    {DIK_DOWN, VK_DOWN},
    {DIK_NEXT, VK_NEXT},
    {DIK_INSERT, VK_INSERT},
    {DIK_DELETE, VK_DELETE},
    {DIK_LWIN, VK_LWIN},
    {DIK_RWIN, VK_RWIN},
    {DIK_APPS, VK_APPS},
};
// The zeros stand for keys that are not letters and keep the index equal to scan - 0x10: A is at
// index 14 for scan 0x1E, Z at index 28 for 0x2C.
constexpr char LETTER_ROWS[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM"; // scan 0x10 onwards

UINT ScanToVirtualKey(UINT scan) {
    if (scan >= DIK_1 && scan <= DIK_9)
        return '1' + (scan - DIK_1);
    if (scan == DIK_0)
        return '0';
    if (scan >= DIK_F1 && scan <= DIK_F10)
        return VK_F1 + (scan - DIK_F1);
    // The - 1 leaves out the string's terminator. A zero entry falls through to SCAN_KEYS, which
    // is how 0x1A becomes VK_OEM_4.
    if (scan >= 0x10 && scan < 0x10 + sizeof LETTER_ROWS - 1 && LETTER_ROWS[scan - 0x10])
        return static_cast<UINT>(LETTER_ROWS[scan - 0x10]);
    for (const ScanKey& key : SCAN_KEYS)
        if (key.scan == scan)
            return key.vk;
    return 0;
}

// Inverts the mapping by trying scan codes upwards, so the lowest code wins where keys share a
// virtual key: VK_SHIFT gives the left Shift, and VK_HOME gives keypad 7 at 0x47 rather than the
// Home key at 0xC7.
UINT VirtualKeyToScan(UINT vk) {
    for (UINT scan = 1; scan < 256; ++scan)
        if (ScanToVirtualKey(scan) == vk)
            return scan;
    return 0;
}

// The keypad's digit keys by scan code ("789-456+1230." from 0x47), and the characters they type while
// Num Lock is on.
constexpr char KEYPAD_CHARS[] = "789\0"
                                "456\0"
                                "1230.";
constexpr UINT KEYPAD_FIRST_SCAN = DIK_NUMPAD7;

// Accepts a keypad virtual key or, because ScanToVirtualKey reports keypad keys as movement keys,
// the scan code: 0x48 is index 1 and gives '8'. The gaps at 0x4A and 0x4E, where minus and plus
// sit, return 0.
uint16_t KeypadChar(UINT virtual_key, UINT scan) {
    if (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD0 + 9)
        return static_cast<uint16_t>('0' + (virtual_key - VK_NUMPAD0));
    if (virtual_key == VK_DECIMAL)
        return '.';
    if (scan >= KEYPAD_FIRST_SCAN && scan < KEYPAD_FIRST_SCAN + sizeof KEYPAD_CHARS - 1)
        return static_cast<uint8_t>(KEYPAD_CHARS[scan - KEYPAD_FIRST_SCAN]);
    return 0;
}

// Tells which keys Caps Lock affects. Base units in the tables must be ASCII or at least 0x400,
// because isalpha accepts only values that fit an unsigned char.
bool IsLetter(const KeyChars& key) {
    return key.base != key.shifted && (key.base >= 0x400 || std::isalpha(key.base));
}

} // namespace

HKL GetKeyboardLayout(uint32_t) {
    return HandleOf(g_active);
}

// The low 16 bits are enough, so a handle and a bare language identifier both work. A handle is
// never 0, which leaves 0 free to mean failure; the active layout is then unchanged.
HKL ActivateKeyboardLayout(HKL layout, UINT) {
    const int index = LayoutIndex(static_cast<uint16_t>(layout & 0xFFFF));
    if (index < 0 || !g_loaded[index])
        return 0;
    const HKL previous = HandleOf(g_active);
    g_active = LAYOUTS[index].language;
    return previous;
}

HKL LoadKeyboardLayoutA(const char* name, UINT flags) {
    if (!name || std::strlen(name) != 8)
        return 0;
    char* end = nullptr;
    const unsigned long id = std::strtoul(name, &end, 16);
    // strtoul has to stop at the terminator, so the whole name must be hexadecimal: "00000419"
    // gives 0x0419 and index 1.
    const int index = end && *end == '\0' ? LayoutIndex(static_cast<uint16_t>(id & 0xFFFF)) : -1;
    // Without the range test the cut to 16 bits would let "00010409" pass as US English.
    if (index < 0 || id > 0xFFFF)
        return 0;
    g_loaded[index] = true;
    if (flags & KLF_ACTIVATE)
        g_active = LAYOUTS[index].language;
    return HandleOf(LAYOUTS[index].language);
}

bool UnloadKeyboardLayout(HKL layout) {
    const int index = LayoutIndex(static_cast<uint16_t>(layout & 0xFFFF));
    // Index 0 is US English, the fallback below, so it is refused along with unknown layouts at
    // -1.
    if (index <= 0 || !g_loaded[index])
        return false;
    g_loaded[index] = false;
    if (g_active == LAYOUTS[index].language)
        g_active = LANG_ENGLISH_US;
    return true;
}

UINT MapVirtualKeyA(UINT code, UINT map_type) {
    switch (map_type) {
    case MAPVK_VSC_TO_VK:
        return ScanToVirtualKey(code);
    case MAPVK_VK_TO_VSC:
        return VirtualKeyToScan(code);
    // Characters come from the US table whatever layout is active, with letters in upper case: 'Q'
    // gives 'Q' and VK_OEM_1 gives ';'.
    case MAPVK_VK_TO_CHAR: {
        const UINT scan = VirtualKeyToScan(code);
        for (const KeyChars& key : US_KEYS)
            if (key.scan == scan)
                return IsLetter(key) ? key.shifted : key.base;
        return 0;
    }
    default:
        return 0;
    }
}

bool GetKeyboardState(uint8_t state[256]) {
    // Cleared before the read, so a failed read leaves all keys up.
    std::fill(state, state + 256, 0);
    uint8_t keys[256] = {};
    if (!CurrentInputBackend()->ReadKeyboard(keys))
        return false;
    for (UINT scan = 1; scan < 256; ++scan) {
        if (!keys[scan])
            continue;
        // Left and right Shift, Ctrl and Alt set their common code here; the switch adds the code
        // of the side.
        if (const UINT vk = ScanToVirtualKey(scan))
            state[vk] = 0x80;
        switch (scan) {
        case DIK_LSHIFT:
            state[VK_LSHIFT] = 0x80;
            break;
        case DIK_RSHIFT:
            state[VK_RSHIFT] = 0x80;
            break;
        case DIK_LCONTROL:
            state[VK_LCONTROL] = 0x80;
            break;
        case DIK_RCONTROL:
            state[VK_RCONTROL] = 0x80;
            break;
        case DIK_LMENU:
            state[VK_LMENU] = 0x80;
            break;
        case DIK_RMENU:
            state[VK_RMENU] = 0x80;
            break;
        default:
            break;
        }
    }
    // Or-ing keeps the 0x80 of a lock key that is held down, giving 0x81 while the lock is also
    // on.
    if (CurrentInputBackend()->IsCapsLockOn())
        state[VK_CAPITAL] |= 0x01;
    if (CurrentInputBackend()->IsNumLockOn())
        state[VK_NUMLOCK] |= 0x01;
    return true;
}

// Works in stages, each tried only while no unit has been found: fixed control keys, the keypad,
// then the active layout's table. A result is one unit without a terminator, and returning 0
// leaves the buffer untouched. A null state counts as no modifiers and no locks.
int ToUnicode(UINT virtual_key, UINT scan_code, const uint8_t* state, uint16_t* buffer, int size, UINT) {
    if (!buffer || size < 1)
        return 0;
    const UINT scan = scan_code ? scan_code : VirtualKeyToScan(virtual_key);
    const bool shift = state && (state[VK_SHIFT] & 0x80);
    const bool ctrl = state && (state[VK_CONTROL] & 0x80);
    const bool alt = state && (state[VK_MENU] & 0x80);
    const bool caps = state && (state[VK_CAPITAL] & 0x01);
    const bool num_lock = state && (state[VK_NUMLOCK] & 0x01);
    uint16_t unit = 0;
    switch (virtual_key) {
    case VK_SPACE:
        unit = ' ';
        break;
    case VK_RETURN:
        unit = '\r';
        break;
    case VK_BACK:
        unit = 0x08;
        break;
    case VK_TAB:
        unit = '\t';
        break;
    case VK_ESCAPE:
        unit = 0x1B;
        break;
    default:
        break;
    }
    // The keypad types its digits and point while Num Lock is on; Shift turns them back into movement.
    if (unit == 0 && !alt && !ctrl && num_lock && !shift)
        unit = KeypadChar(virtual_key, scan);
    // Alt suppresses layout characters. Codes from 0x80 up are extended keys, which the layout
    // tables do not contain.
    if (unit == 0 && !alt && scan < 0x80) {
        const Layout* layout = FindLayout(g_active);
        for (size_t i = 0; layout && i < layout->count; ++i) {
            const KeyChars& key = layout->keys[i];
            if (key.scan != scan)
                continue;
            const bool letter = IsLetter(key);
            // The virtual key is tested, not the layout's unit, so Ctrl+C gives 0x43 - 0x41 + 1 =
            // 3 with the Russian layout too.
            if (ctrl) {
                // Ctrl with a Latin letter gives its control character; nothing else does.
                if (virtual_key >= 'A' && virtual_key <= 'Z')
                    unit = static_cast<uint16_t>(virtual_key - 'A' + 1);
                break;
            }
            // Caps Lock inverts Shift for letters only: with both on in the US layout, the Q key
            // gives 'q' while the 1 key gives '!'.
            unit = (letter ? shift != caps : shift) ? key.shifted : key.base;
            break;
        }
    }
    if (unit == 0)
        return 0;
    buffer[0] = unit;
    return 1;
}

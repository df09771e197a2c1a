// Keyboard layouts and key translation of the window system: the program's input layout (US English
// and Russian are built in; US English is active at start), scan code and virtual-key mapping, the
// virtual-key keyboard state and the translation of a key with that state into characters.
// The keyboard state is read through the input backend (dinput.h), so tests script it.
#pragma once

#include "platform/window/win32.h"

#include <cstdint>

using HKL = uintptr_t;

constexpr UINT KLF_ACTIVATE = 0x1;
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;

// The active layout: language identifier in both 16-bit halves (0x04090409).
HKL GetKeyboardLayout(uint32_t thread);
// Makes a loaded layout active (by handle or by language identifier); the previous layout, or 0 when
// the layout is not loaded.
HKL ActivateKeyboardLayout(HKL layout, UINT flags);
// Loads a built-in layout by its eight-digit hexadecimal name ("00000419"); 0 when there is none.
HKL LoadKeyboardLayoutA(const char* name, UINT flags);
// Unloads a loaded layout; the active one falls back to US English. The US layout stays loaded.
bool UnloadKeyboardLayout(HKL layout);

// Scan code (set 1, 0x80 for extended keys) to virtual key and back.
UINT MapVirtualKeyA(UINT code, UINT map_type);
// Virtual-key state: 0x80 while down; bit 0 of VK_CAPITAL and VK_NUMLOCK while Caps Lock and Num Lock are
// on.
bool GetKeyboardState(uint8_t state[256]);
// The characters a key produces in the active layout with the given state; the count written (0 none).
int ToUnicode(UINT virtual_key, UINT scan_code, const uint8_t* state, uint16_t* buffer, int size, UINT flags);

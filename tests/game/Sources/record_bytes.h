// Test helpers: the little-endian encodings of the fields of the game's binary files, for writing
// expected bytes by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace fields {

inline std::string U32(uint32_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}
inline std::string I32(int32_t value) {
    return U32(static_cast<uint32_t>(value));
}
inline std::string F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}
inline std::string Byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}
inline std::string Text(const std::string& text) {
    return U32(static_cast<uint32_t>(text.size())) + text;
}
inline std::string Wide(const std::u16string& text) {
    std::string out = U32(static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text)
        out += Byte(unit & 0xFF) + Byte(unit >> 8);
    return out;
}

} // namespace fields

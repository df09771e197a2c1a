// Conversions between the program's byte strings (UTF-8) and the 16-bit text of the GUI (UTF-16).
#pragma once

#include <cstdint>
#include <string>

// Lower-cases in place; only A to Z change.
void ToLower(std::string& text);
std::string ToLowerCopy(std::string text);
// The two characters backslash, n become a newline; then UTF-8 to UTF-16. Characters above U+FFFF
// become surrogate pairs; an invalid sequence becomes U+FFFD; the result ends at the first zero.
std::u16string Utf8ToWide(const std::string& text);
// UTF-16 to UTF-8; a surrogate pair becomes one 4-byte sequence, a lone surrogate U+FFFD.
void WideToUtf8(const std::u16string& text, std::string& out);
std::string WideToUtf8(const std::u16string& text);
// Appends the UTF-8 bytes of one code point (a surrogate or a value above U+10FFFF as U+FFFD).
void EncodeUtf8(uint32_t code_point, std::string& out);

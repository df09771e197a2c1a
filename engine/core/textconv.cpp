/*
 * Converts text between UTF-8 and UTF-16, one code point at a time. Towards UTF-16, the newline
 * escape is replaced first, then the decoder walks the bytes and code points above U+FFFF are
 * split into surrogate pairs. Towards UTF-8, pairs are joined and each code point goes to the
 * encoder. Malformed input on either side turns into U+FFFD instead of stopping the conversion.
 */
#include "engine/core/textconv.h"

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one UTF-8 sequence at text[i]; advances i past it. Invalid input yields U+FFFD and skips the
// longest prefix that could have started a valid sequence (at least one byte).
uint32_t DecodeUtf8(const std::string& text, size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int length;
    uint32_t code;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        // A second byte below 0x90 would encode a value under 0x10000, which has a shorter form.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        // Covers stray continuation bytes, C0 and C1, which could only start overlong forms, and
        // F5 upwards, which would exceed U+10FFFF.
        return REPLACEMENT;
    }
    for (int k = 1; k < length; ++k) {
        if (i >= text.size())
            return REPLACEMENT;
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // The rejected byte is not consumed, so it is decoded next as a lead: E2 41 gives U+FFFD
        // and then "A".
        if (k == 1 ? (byte < low || byte > high) : !IsContinuation(byte))
            return REPLACEMENT;
        code = (code << 6) | (byte & 0x3F);
        ++i;
    }
    return code;
}

} // namespace

void ToLower(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

std::string ToLowerCopy(std::string text) {
    ToLower(text);
    return text;
}

// The escape pass can work on single bytes because a backslash byte never occurs inside a
// multi-byte UTF-8 sequence. There is no escape for the backslash itself: two backslashes and an n
// give one backslash and a newline.
std::u16string Utf8ToWide(const std::string& text) {
    std::u16string result;
    if (text.empty())
        return result;
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            bytes += '\n';
            ++i;
        } else {
            bytes += text[i];
        }
    }
    // Enough for any input, since no sequence yields more units than it has bytes; four bytes give
    // two units.
    result.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const uint32_t code = DecodeUtf8(bytes, i);
        if (code == 0)
            break;
        if (code >= 0x10000) {
            // The 20 bits left after subtracting 0x10000 are split into halves: U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            result += static_cast<char16_t>(code);
        }
    }
    return result;
}

void EncodeUtf8(uint32_t code, std::string& out) {
    // Replacing the value up front lets it take the three-byte branch below, as EF BF BD.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = REPLACEMENT;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // The lead byte carries the upper bits and each following byte six more: U+00E9 becomes C3
        // A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Not an exact inverse of Utf8ToWide: a newline stays a newline, and a zero unit is encoded rather
// than ending the text.
void WideToUtf8(const std::u16string& text, std::string& out) {
    out.clear();
    // Exact for ASCII text only; other characters need more bytes and may make the string grow.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            EncodeUtf8(0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00), out);
            // Skips the low surrogate, which has already been used; otherwise it would be encoded
            // again as U+FFFD.
            ++i;
        } else {
            EncodeUtf8(unit, out); // a lone surrogate becomes U+FFFD
        }
    }
}

std::string WideToUtf8(const std::u16string& text) {
    std::string out;
    WideToUtf8(text, out);
    return out;
}

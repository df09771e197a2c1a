// Converts arbitrary bytes from UTF-8 to UTF-16 and, read as UTF-16LE units, back, and checks that the
// conversions stay inverse to each other where they must.
#include "engine/core/textconv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Every surrogate of the text belongs to a pair.
bool SurrogatesPaired(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
            return false;
    }
    return true;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // UTF-8 in: the result is well-formed UTF-16 without a zero unit, and survives a round trip.
    const std::u16string wide = Utf8ToWide(bytes);
    Check(SurrogatesPaired(wide));
    Check(wide.find(u'\0') == std::u16string::npos);
    const std::string narrow = WideToUtf8(wide);
    if (narrow.find("\\n") == std::string::npos)
        Check(Utf8ToWide(narrow) == wide);

    // UTF-16 in: a text without lone surrogates, zero units or a backslash before an n comes back whole.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    const std::string encoded = WideToUtf8(units);
    const std::u16string decoded = Utf8ToWide(encoded);
    Check(SurrogatesPaired(decoded));
    if (SurrogatesPaired(units) && units.find(u'\0') == std::u16string::npos &&
        units.find(u"\\n") == std::u16string::npos)
        Check(decoded == units);
    return 0;
}

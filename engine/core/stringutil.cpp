/*
 * Formats numbers and booleans as text and parses them back, with a few helpers for wide strings
 * and string lists. The narrow formatters print into a local buffer and replace the caller's
 * string, and the returning variants wrap them. Wide results go through the UTF-8 conversion.
 */
#include "engine/core/stringutil.h"

#include "engine/core/textconv.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void IntToText(int value, std::string& text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%i", value);
    text = buffer;
}

std::string IntToString(int value) {
    std::string text;
    IntToText(value, text);
    return text;
}

void UIntToText(uint32_t value, std::string& text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%u", value);
    text = buffer;
}

// Six decimals are kept whatever the magnitude, so 0.0000001 becomes "0.000000" and reads back as
// zero.
void FloatToText(float value, std::string& text) {
    // "%f" of the largest float takes 46 characters.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    text = buffer;
}

std::string FloatToString(float value) {
    std::string text;
    FloatToText(value, text);
    return text;
}

std::string BoolToString(bool value) {
    return value ? "true" : "false";
}

// Reads back what BoolToString writes. The comparison is exact, so "True", "yes" and "1 " are all
// false.
bool StringToBool(const std::string& text) {
    return text == "1" || text == "true";
}

int StringToInt(const std::string& text) {
    return std::atoi(text.c_str());
}

// Taking the array by reference fixes its size at compile time, so a smaller buffer does not
// compile. vsnprintf terminates the text even when it cuts it.
void FormatString(char (&buffer)[FORMAT_STRING_SIZE], const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, FORMAT_STRING_SIZE, format, args);
    va_end(args);
}

std::u16string IntToWideString(int value) {
    return Utf8ToWide(IntToString(value));
}

std::string Utf8FromWide(const std::u16string& text) {
    return WideToUtf8(text);
}

std::u16string WideConcat(const std::u16string& first, const char16_t* second) {
    std::u16string result = first;
    // A null second string adds nothing; otherwise it is read up to its terminating zero.
    if (second)
        result += second;
    return result;
}

int FindStringIndex(const std::vector<std::string>& list, const std::string& text) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return static_cast<int>(i);
    return -1;
}

// The linear, case-sensitive search runs before every append, so the cost grows with the list.
bool AddUniqueString(std::vector<std::string>& list, const std::string& text) {
    if (FindStringIndex(list, text) >= 0)
        return false;
    list.push_back(text);
    return true;
}

// Text forms of numbers and booleans shared by every property binder, and small string helpers.
// Numbers are always written and read with a point: the program never changes LC_NUMERIC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int FORMAT_STRING_SIZE = 200;

// "%i".
void IntToText(int value, std::string& text);
std::string IntToString(int value);
// "%u".
void UIntToText(uint32_t value, std::string& text);
// "%f": six decimals, no exponent.
void FloatToText(float value, std::string& text);
std::string FloatToString(float value);
// "true" or "false".
std::string BoolToString(bool value);
// True only for exactly "1" or "true".
bool StringToBool(const std::string& text);
// atoi: leading white space skipped, digits up to the first other character, 0 when none.
int StringToInt(const std::string& text);
// printf-style into a buffer of FORMAT_STRING_SIZE characters; longer output is cut at 199.
void FormatString(char (&buffer)[FORMAT_STRING_SIZE], const char* format, ...) __attribute__((format(printf, 2, 3)));
// IntToText as a 16-bit string.
std::u16string IntToWideString(int value);
// UTF-8 of a 16-bit string.
std::string Utf8FromWide(const std::u16string& text);
// The first string followed by the second.
std::u16string WideConcat(const std::u16string& first, const char16_t* second);
// Index of the first element equal to text, -1 when there is none.
int FindStringIndex(const std::vector<std::string>& list, const std::string& text);
// Appends text when no element equals it; true when it appended.
bool AddUniqueString(std::vector<std::string>& list, const std::string& text);

/*
 * Checks the conversions between UTF-8 and UTF-16 and the lower-casing of ASCII letters. Two
 * tables feed the parameterised tests, one for each direction, and mix plain text, the limits of
 * the encoding lengths and malformed input, which turns into U+FFFD instead of failing. A round
 * trip then joins both directions.
 */
#include "engine/core/textconv.h"

#include <gtest/gtest.h>

#include <ostream>

struct DecodeCase {
    // Also becomes the suffix of the test's name, so it must be unique in its table and made of
    // letters and digits.
    const char* name;
    std::string utf8;
    std::u16string wide;
};

// Found by GoogleTest through the argument's type; it makes a failure show the case's name instead
// of its raw contents.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class Utf8ToWideTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8ToWideTest, Decodes) {
    EXPECT_EQ(Utf8ToWide(GetParam().utf8), GetParam().wide);
}

// A backslash followed by n decodes to a newline: in the five characters \\n\n the first backslash
// stays and the other two pairs each become one. The four bytes F0 9F 98 80 are U+1F600; less
// 0x10000 that is 0xF600, which splits into D83D and DE00. A truncated sequence gives one U+FFFD
// in all, while overlong, surrogate and too large sequences give one for each byte. The zero case
// passes its length, since the literal would otherwise end at the zero.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8ToWideTest,
                         testing::Values(DecodeCase{"Empty", "", u""}, DecodeCase{"Ascii", "abc", u"abc"},
                                         DecodeCase{"EscapedNewline", "a\\nb", u"a\nb"},
                                         DecodeCase{"EscapedNewlines", "\\\\n\\n", u"\\\n\n"},
                                         DecodeCase{"TwoAndThreeBytes", "\xC3\x96\xE2\x82\xAC", u"\u00D6\u20AC"},
                                         DecodeCase{"AboveTheBmpBecomesAPair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
                                         DecodeCase{"StopsAtZero", std::string("ab\0cd", 5), u"ab"},
                                         DecodeCase{"LoneContinuation", "a\x80z", u"a\xFFFDz"},
                                         DecodeCase{"TruncatedSequence", "a\xE2\x82", u"a\xFFFD"},
                                         DecodeCase{"Overlong", "\xC0\xAF", u"\xFFFD\xFFFD"},
                                         DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
                                         DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"}),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

struct EncodeCase {
    const char* name;
    std::u16string wide;
    std::string utf8;
};

void PrintTo(const EncodeCase& c, std::ostream* out) {
    *out << c.name;
}

class WideToUtf8Test : public testing::TestWithParam<EncodeCase> {};

TEST_P(WideToUtf8Test, Encodes) {
    // Old content shows that the output is replaced and not appended to.
    std::string out = "stale";
    WideToUtf8(GetParam().wide, out);
    EXPECT_EQ(out, GetParam().utf8);
}

// U+07FF is the last character of two bytes and U+0800 the first of three. A high surrogate counts
// only when a low one follows it; otherwise each half becomes U+FFFD, written EF BF BD, so a
// reversed pair gives two.
INSTANTIATE_TEST_SUITE_P(Texts, WideToUtf8Test,
                         testing::Values(EncodeCase{"Ascii", u"abc", "abc"},
                                         EncodeCase{"TwoBytes", u"\u00D6\u07FF", "\xC3\x96\xDF\xBF"},
                                         EncodeCase{"ThreeBytes", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
                                         EncodeCase{"PairIsFourBytes", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
                                         EncodeCase{"LoneHighSurrogate", u"a\xD83Dz", "a\xEF\xBF\xBDz"},
                                         EncodeCase{"LoneLowSurrogate", u"\xDE00", "\xEF\xBF\xBD"},
                                         EncodeCase{"ReversedPair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
                         [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(TextConversion, RoundTripKeepsEveryCharacter) {
    // Mixes characters of one, two, three and four UTF-8 bytes, the last as a surrogate pair.
    const std::u16string text = u"Name \u00D6\u00E9\u4E2D \xD83C\xDFB2 end";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
}

TEST(TextConversion, LowerCaseChangesOnlyAsciiLetters) {
    // C3 96 is a capital letter outside ASCII, and its bytes must stay as they are.
    std::string text = "AbC-Z\xC3\x96";
    ToLower(text);
    EXPECT_EQ(text, "abc-z\xC3\x96");
    EXPECT_EQ(ToLowerCopy("GUI\\Fade"), "gui\\fade");
}

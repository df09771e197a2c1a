/*
 * Checks how settings travel as text between a property map and ordinary variables. A binder ties
 * a named entry to a variable's address; from then on SetText parses into the variable and GetText
 * formats its current value. Text already held by an entry is handed to a newly bound variable,
 * and an entry without a value leaves the variable alone. The first tests cover the conversion and
 * string list helpers, whose tolerance of odd input the binders share in part.
 */
#include "engine/core/property.h"
#include "engine/core/stringutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringToBool, TrueOnlyForOneAndLowerCaseTrue) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"1", true},  {"true", true}, {"TRUE", false},  {"True", false},  {"yes", false}, {"", false},
        {"0", false}, {"2", false},   {" true", false}, {"true ", false}, {"10", false},  {"false", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToBool(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextForms, NumbersAndBooleans) {
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(0), "0");
    std::string text;
    UIntToText(4294967295u, text);
    EXPECT_EQ(text, "4294967295");
    EXPECT_EQ(FloatToString(0.5f), "0.500000");
    EXPECT_EQ(FloatToString(-1234.25f), "-1234.250000");
    // The nearest float to 1e20 is printed with all its digits, so the text needs room for far
    // more than the usual few characters.
    EXPECT_EQ(FloatToString(1e20f), "100000002004087734272.000000");
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
    // Leading blanks are skipped and reading stops at the first character that is not a digit;
    // with no digits the result is 0.
    EXPECT_EQ(StringToInt("  17abc"), 17);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(IntToWideString(-7), u"-7");
    EXPECT_EQ(Utf8FromWide(u"h\u00e9"), "h\xc3\xa9");
    EXPECT_EQ(WideConcat(u"ab", u"cd"), u"abcd");
}

TEST(TextForms, FormatStringCutsAt199Characters) {
    char buffer[FORMAT_STRING_SIZE];
    // Longer output is cut, not refused, and the result still ends with a zero byte.
    FormatString(buffer, "%s", std::string(500, 'x').c_str());
    EXPECT_EQ(std::string(buffer), std::string(199, 'x'));
    FormatString(buffer, "%i-%s", 5, "a");
    EXPECT_STREQ(buffer, "5-a");
}

TEST(StringList, FindAndAddUnique) {
    std::vector<std::string> list;
    EXPECT_EQ(FindStringIndex(list, "a"), -1);
    EXPECT_TRUE(AddUniqueString(list, "a"));
    EXPECT_TRUE(AddUniqueString(list, "B"));
    EXPECT_FALSE(AddUniqueString(list, "a"));
    // The comparison respects case, so "b" is new although "B" is present. New entries go to the
    // end.
    EXPECT_TRUE(AddUniqueString(list, "b"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "B", "b"}));
    EXPECT_EQ(FindStringIndex(list, "b"), 2);
}

TEST(Binders, TextFormsOfVariables) {
    cPropertyMap map;
    int i = 0;
    bool b = false;
    float f = 0.0f;
    // The binder is given an address, so the variable has to live as long as the entry is used.
    BindIntProperty(map, "i", &i);
    BindBoolProperty(map, "b", &b);
    BindFloatProperty(map, "f", &f);

    const struct {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"i", "42", "42"},        {"i", "-3xyz", "-3"},   {"i", "abc", "0"},      {"i", " 7", "7"},
        {"b", "1", "true"},       {"b", "true", "true"},  {"b", "TRUE", "false"}, {"b", "0", "false"},
        {"f", "0.5", "0.500000"}, {"f", "2", "2.000000"}, {"f", "x", "0.000000"}, {"f", "1.25e2", "125.000000"},
    };
    for (const auto& c : cases) {
        map[c.name].SetText(c.in);
        EXPECT_EQ(map[c.name].GetText(), c.out) << c.name << " <- " << c.in;
    }
    map["i"].SetText("12");
    EXPECT_EQ(i, 12);
    map["b"].SetText("1");
    EXPECT_TRUE(b);
    map["f"].SetText("-0.25");
    EXPECT_EQ(f, -0.25f);
}

TEST(Binders, NumbersOutOfRangeKeepTheVariable) {
    cPropertyMap map;
    int i = 7;
    float f = 0.5f;
    BindIntProperty(map, "i", &i);
    BindFloatProperty(map, "f", &f);
    // Values just past either end of int are ignored, not clamped: 2147483648 leaves 7 in place.
    for (const char* text : {"99999999999999999999", "2147483648", "-2147483649", "-99999999999999999999"}) {
        map["i"].SetText(text);
        EXPECT_EQ(i, 7) << text;
    }
    map["i"].SetText("2147483647");
    EXPECT_EQ(i, 2147483647);
    map["i"].SetText("-2147483648");
    // Written as a subtraction because 2147483648 does not fit in an int before the minus sign is
    // applied.
    EXPECT_EQ(i, -2147483647 - 1);

    // The list mixes words for non-finite values with numbers too large for a float, and 1e400,
    // which is too large for a double as well.
    for (const char* text : {"nan", "-nan", "NAN", "inf", "-inf", "infinity", "1e39", "-1e39", "1e400"}) {
        map["f"].SetText(text);
        EXPECT_EQ(f, 0.5f) << text;
    }
    map["f"].SetText("3.4e38");
    EXPECT_EQ(f, 3.4e38f);
    map["f"].SetText("1e-50"); // too small for a float: zero, not an error
    EXPECT_EQ(f, 0.0f);
}

TEST(Property, SetTextGivesPlainValueAndLeavesCachedText) {
    cProperty property;
    property.SetText("abc");
    // Stops the test here if there is no value, since the next line dereferences it.
    ASSERT_TRUE(property.m_value);
    EXPECT_NE(dynamic_cast<cTextValue*>(property.m_value.Get()), nullptr);
    // SetText leaves m_text stale; GetText is what refreshes it. Code that reads m_text directly
    // can see old text.
    EXPECT_EQ(property.m_text, "");
    EXPECT_EQ(property.GetText(), "abc");
    EXPECT_EQ(property.m_text, "abc");
}

TEST(Property, LookupOfMissingNameLeavesEmptyEntry) {
    cPropertyMap map;
    // Indexing the map creates the entry, so even a read makes the name exist.
    EXPECT_EQ(map["missing"].GetText(), "");
    EXPECT_EQ(map.count("missing"), 1u);
    EXPECT_FALSE(map["missing"].m_value);
}

TEST(Property, BindHandsExistingTextToVariable) {
    cPropertyMap map;
    map["volume"].SetText("0.75");
    float volume = 1.0f;
    BindFloatProperty(map, "volume", &volume);
    EXPECT_EQ(volume, 0.75f);
    // After binding, the variable is the source: a direct change shows in the next GetText without
    // a SetText.
    volume = 0.25f;
    EXPECT_EQ(map["volume"].GetText(), "0.250000");
}

TEST(Property, BindWithoutValueKeepsVariable) {
    cPropertyMap map;
    int width = 1024;
    // An entry with no value is not parsed as empty text, which would have turned the default 1024
    // into 0.
    BindIntProperty(map, "x_size", &width);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(map["x_size"].GetText(), "1024");
}

TEST(Property, SecondBinderTakesOverTextOfFirst) {
    cPropertyMap map;
    int first = 5;
    float second = 0.0f;
    BindIntProperty(map, "n", &first);
    // The first binder's value passes over as the text "5". Afterwards the entry serves the second
    // variable alone, so first stays 5.
    BindFloatProperty(map, "n", &second);
    EXPECT_EQ(second, 5.0f);
    map["n"].SetText("9.5");
    EXPECT_EQ(second, 9.5f);
    EXPECT_EQ(first, 5);
}

} // namespace

/*
 * Feeds mangled C++ names to a demangler that writes into a caller's buffer, and compares the
 * qualified name it leaves there. Parameter lists are dropped, while template arguments are kept.
 * A refusal shows as false, and the tests that look at the buffer expect it to be empty then. The
 * last two tests cover output that is too long and nesting that is too deep.
 */
#include "platform/system/demangle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct DemangleCase {
    const char* mangled;
    const char* name; // null: refused
};

// gtest finds this overload through the argument's type and prints the mangled name for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const DemangleCase& c, std::ostream* out) {
    *out << c.mangled;
}

class DemangleTest : public testing::TestWithParam<DemangleCase> {};

TEST_P(DemangleTest, WritesTheQualifiedNameWithoutParameters) {
    char buffer[512];
    const DemangleCase& c = GetParam();
    EXPECT_EQ(DemangleSymbolName(c.mangled, buffer, sizeof buffer), c.name != nullptr);
    // The buffer starts uninitialised, so a refusal must still write a terminator for this
    // comparison to hold.
    EXPECT_EQ(std::string(buffer), c.name ? c.name : "");
}

// In the first name, N and E enclose the nested name, 14 and 8 are the lengths of its parts, and
// the final v is the empty parameter list, which is not written. Among the refused names, 99
// claims more characters than follow, S5_ refers back to a component that was never seen, and T_
// names a template argument where none exists.
INSTANTIATE_TEST_SUITE_P(
    Names, DemangleTest,
    testing::Values(DemangleCase{"_ZN14GraphicsSystem8InstanceEv", "GraphicsSystem::Instance"},
                    DemangleCase{"_Z10EscapeHtmlRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", "EscapeHtml"},
                    DemangleCase{"_ZN12_GLOBAL__N_115NullDereferenceEv", "(anonymous namespace)::NullDereference"},
                    DemangleCase{"_ZL9LocalStepv", "LocalStep"}, DemangleCase{"_ZN7cLoggerC2Ev", "cLogger::cLogger"},
                    DemangleCase{"_ZN7cLoggerD0Ev", "cLogger::~cLogger"},
                    DemangleCase{"_ZNSt6vectorIiSaIiEE9push_backERKi",
                                 "std::vector<int, std::allocator<int> >::push_back"},
                    DemangleCase{"_ZNSt6vectorIiSaIiEED2Ev", "std::vector<int, std::allocator<int> >::~vector"},
                    DemangleCase{"_Z15CreateSingletonI12cApplicationEPT_RS2_", "CreateSingleton<cApplication>"},
                    DemangleCase{"_ZN4cMapIPKcLi3ELb1EE3GetES1_", "cMap<char const*, 3, true>::Get"},
                    DemangleCase{"_ZN7cStreamlsEi", "cStream::operator<<"},
                    DemangleCase{"_ZN7cStreamcvbEv", "cStream::operator bool"},
                    DemangleCase{"_Z11IntToStringB5cxx11i", "IntToString[abi:cxx11]"},
                    DemangleCase{"_ZZ4MainvENKUlvE_clEv", "Main()::{lambda()#1}::operator()"},
                    DemangleCase{"_Z10EscapeHtmlv.cold", "EscapeHtml [clone .cold]"},
                    DemangleCase{"_ZN3fooIJidEE3barEv", "foo<int, double>::bar"},
                    // Not function names, or not well formed: refused.
                    DemangleCase{"main", nullptr}, DemangleCase{"_ZTV7cLogger", nullptr},
                    DemangleCase{"_ZN7cLogger", nullptr}, DemangleCase{"_ZN99shortE", nullptr},
                    DemangleCase{"_ZNS5_3fooEv", nullptr}, DemangleCase{"_ZN3fooIT_E3barEv", nullptr}));

TEST(DemangleTest, TextThatDoesNotFitIsRefused) {
    // The full name needs 14 + 2 + 8 = 24 characters and a terminator. It is refused as a whole
    // and not cut to fit.
    char small[8];
    EXPECT_FALSE(DemangleSymbolName("_ZN14GraphicsSystem8InstanceEv", small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST(DemangleTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    std::string mangled = "_Z1fI";
    // Each P is one more pointer level around the int argument, so a parser that recursed without
    // a limit would go 10000 calls deep before reaching the i.
    for (int i = 0; i < 10000; ++i)
        mangled += "P";
    mangled += "iEv";
    char buffer[512];
    EXPECT_FALSE(DemangleSymbolName(mangled.c_str(), buffer, sizeof buffer));
}

} // namespace

/*
 * Drives the language manager through the service fixture: SetUp fetches it from the running
 * services, and a test then selects languages by code and looks at the table, the current entry,
 * the keyboard layout and the locale. Layout and locale belong to the whole process, so they
 * outlast the manager, and TearDown resets them once the services have gone. The tests read the
 * manager's members directly, because the table and the loaded layout have to be compared entry by
 * entry.
 */
#include "engine/core/languagemanager.h"

#include "engine/core/stringutil.h"
#include "platform/input/keyboardlayout.h"
#include "platform/system/locale.h"

#include "engine/core/service_fixture.h"

#include <cstdlib>
#include <cwctype>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class LanguageManagerTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        m_languages = cLanguageManager::Instance();
    }
    // The manager goes with the services, unloading its layout; the next test starts from US English.
    void TearDown() override {
        ServiceTest::TearDown();
        ActivateKeyboardLayout(0x0409, 0);
        SetTextLocale("C");
    }
    // The upper half of a layout handle holds the language here: a handle with 0x0419 in its upper
    // 16 bits gives 0x419, whatever the lower 16 bits are.
    static uint32_t ActiveLayoutLanguage() { return static_cast<uint32_t>(GetKeyboardLayout(0) >> 16); }

    cLanguageManager* m_languages = nullptr;
};

TEST_F(LanguageManagerTest, StartsWithTheBuiltInTableAndNoCurrentLanguage) {
    const std::vector<std::pair<std::string, uint32_t>> expected = {{"en", 0x409}, {"ru", 0x419}, {"ge", 0x407},
                                                                    {"fr", 0x40C}, {"it", 0x410}, {"sp", 0x40A}};
    // An assertion that ends the test, because the loop below would read past the end of a shorter
    // table.
    ASSERT_EQ(m_languages->m_languages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_languages->m_languages[i]->m_code, expected[i].first);
        EXPECT_EQ(m_languages->m_languages[i]->m_language_id, expected[i].second);
    }
    EXPECT_EQ(m_languages->m_current, nullptr);
    EXPECT_EQ(m_languages->GetCurrentCode(), "");
}

TEST_F(LanguageManagerTest, CodesMatchIgnoringCaseAndUnknownCodesAreAddedOnce) {
    m_languages->SetLanguage("EN");
    EXPECT_EQ(m_languages->m_current, m_languages->m_languages[0].get());
    m_languages->SetLanguage("En");
    EXPECT_EQ(m_languages->m_current, m_languages->m_languages[0].get());

    m_languages->SetLanguage("xx");
    // Six built-in entries and the new one make 7. The unknown code borrows identifier and locale
    // from entry 0, English, so it has a usable layout and locale.
    ASSERT_EQ(m_languages->m_languages.size(), 7u);
    const cLanguage* added = m_languages->m_languages.back().get();
    EXPECT_EQ(added->m_code, "xx");
    EXPECT_EQ(added->m_language_id, 0x409u);
    EXPECT_EQ(added->m_locale, m_languages->m_languages[0]->m_locale);
    EXPECT_EQ(m_languages->m_current, added);

    // The added entry is found again regardless of case, so the table stays at 7 and the code
    // keeps its first spelling.
    m_languages->SetLanguage("XX");
    EXPECT_EQ(m_languages->m_languages.size(), 7u);
    EXPECT_EQ(m_languages->m_current, added);
    EXPECT_EQ(m_languages->GetCurrentCode(), "xx");
}

TEST_F(LanguageManagerTest, DefaultLanguageIsRussian) {
    m_languages->SetDefaultLanguage();
    EXPECT_EQ(m_languages->GetCurrentCode(), "ru");
}

TEST_F(LanguageManagerTest, LayoutFollowsTheLanguageAndTheLoadedLayoutIsUnloadedAtTheEnd) {
    m_languages->SetLanguage("ru");
    EXPECT_EQ(ActiveLayoutLanguage(), 0x419u);
    ASSERT_NE(m_languages->m_loaded_layout, nullptr);
    EXPECT_EQ(*m_languages->m_loaded_layout >> 16, 0x419u);

    m_languages->SetLanguage("en");
    EXPECT_EQ(ActiveLayoutLanguage(), 0x409u);
    m_languages->SetLanguage("ru");
    EXPECT_EQ(ActiveLayoutLanguage(), 0x419u);

    // No built-in layout for German: the layout stays as it was.
    m_languages->SetLanguage("ge");
    EXPECT_EQ(ActiveLayoutLanguage(), 0x419u);

    Restart();
    EXPECT_EQ(ActiveLayoutLanguage(), 0x409u);
    EXPECT_EQ(ActivateKeyboardLayout(0x0419, 0), 0u) << "the Russian layout is still loaded";
}

TEST_F(LanguageManagerTest, TextLocaleIsSetOrFallsBackWhileNumbersKeepThePoint) {
    m_languages->SetLanguage("ru");
    const std::string locale = GetCharacterLocale();
    // Which of the two it is depends on the locales installed on the machine, so both are
    // accepted.
    EXPECT_TRUE(locale == "ru_RU.UTF-8" || locale == FALLBACK_LOCALE) << locale;
    EXPECT_EQ(GetCollationLocale(), locale);
    EXPECT_EQ(GetNumericLocale(), "C");
    // atof follows the numeric locale. With the Russian decimal comma it would stop at the point
    // and give 0.
    EXPECT_EQ(std::atof("0.5"), 0.5);
    EXPECT_EQ(FloatToString(0.5f), "0.500000");
    // Classification covers Cyrillic in either locale.
    EXPECT_EQ(std::towlower(0x0416), 0x0436u);
}

TEST_F(LanguageManagerTest, MissingLocaleFallsBackWithAWarning) {
    // The entry goes straight into the table: through SetLanguage an unknown code would get the
    // English locale, and the missing one would not be tried.
    m_languages->m_languages.push_back(std::make_unique<cLanguage>(cLanguage{"zz", 0x409, "zz_NOWHERE.UTF-8"}));
    CaptureStderr();
    m_languages->SetLanguage("zz");
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("Locale zz_NOWHERE.UTF-8 is not installed, using C.UTF-8"), std::string::npos) << log;
    EXPECT_EQ(GetCharacterLocale(), FALLBACK_LOCALE);
    EXPECT_EQ(GetNumericLocale(), "C");
}

} // namespace

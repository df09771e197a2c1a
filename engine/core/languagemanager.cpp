/*
 * Keeps a list of language records and makes one of them current, moving the keyboard layout and
 * the text locale along with it. The constructor fills the list from a built-in table. SetLanguage
 * looks a code up, appends a record when none matches, and hands the record's identifier and
 * locale to the two Switch methods. m_current points at a record owned by m_languages, so that
 * record has to stay in the list while it is selected. A switch that fails does not undo the
 * selection.
 */
#include "engine/core/languagemanager.h"

#include "engine/core/log/logger.h"
#include "engine/core/textconv.h"
#include "platform/system/locale.h"

#include <cstdio>

namespace {

cLanguageManager* g_language_manager = nullptr;

struct BuiltInLanguage {
    const char* code;
    uint32_t language_id;
    const char* locale;
};

constexpr BuiltInLanguage BUILT_IN_LANGUAGES[] = {
    {"en", 0x409, "en_US.UTF-8"}, {"ru", 0x419, "ru_RU.UTF-8"}, {"ge", 0x407, "de_DE.UTF-8"},
    {"fr", 0x40C, "fr_FR.UTF-8"}, {"it", 0x410, "it_IT.UTF-8"}, {"sp", 0x40A, "es_ES.UTF-8"},
};

// A code that is not listed runs with the English identifier and locale.
constexpr uint32_t ENGLISH_LANGUAGE_ID = 0x409;
constexpr const char* ENGLISH_LOCALE = "en_US.UTF-8";

// The upper 16 bits of a layout handle are compared with a language identifier: 0x04190419 gives
// 0x0419, the identifier stored for "ru".
uint32_t HighWord(HKL layout) {
    return static_cast<uint32_t>((layout >> 16) & 0xFFFF);
}

} // namespace

cLanguageManager* cLanguageManager::Instance() {
    return GetSingleton(g_language_manager);
}
cLanguageManager* cLanguageManager::CreateInstance() {
    return CreateSingleton(g_language_manager);
}

cLanguageManager::cLanguageManager() {
    for (const BuiltInLanguage& language : BUILT_IN_LANGUAGES)
        m_languages.push_back(
            std::make_unique<cLanguage>(cLanguage{language.code, language.language_id, language.locale}));
}

cLanguageManager::~cLanguageManager() {
    if (m_loaded_layout)
        UnloadKeyboardLayout(*m_loaded_layout);
    m_loaded_layout.reset();
    m_current = nullptr;
    m_languages.clear();
    if (g_language_manager == this)
        g_language_manager = nullptr;
}

cLanguage* cLanguageManager::FindLanguage(const std::string& code) const {
    const std::string wanted = ToLowerCopy(code);
    for (const auto& language : m_languages)
        if (ToLowerCopy(language->m_code) == wanted)
            return language.get();
    return nullptr;
}

void cLanguageManager::SetLanguage(const std::string& code) {
    m_current = FindLanguage(code);
    if (!m_current) {
        // The vector owns its records through pointers, so when it grows only the pointers move;
        // m_current and results of FindLanguage stay valid.
        m_languages.push_back(std::make_unique<cLanguage>(cLanguage{code, ENGLISH_LANGUAGE_ID, ENGLISH_LOCALE}));
        m_current = m_languages.back().get();
    }
    SwitchKeyboardLayout(m_current->m_language_id);
    SwitchLocale(m_current->m_locale);
}

void cLanguageManager::SetDefaultLanguage() {
    SetLanguage("ru");
}

std::string cLanguageManager::GetCurrentCode() const {
    return m_current ? m_current->m_code : std::string();
}

// Failing layout calls leave the user's layout as it was, silently.
void cLanguageManager::SwitchKeyboardLayout(uint32_t language_id) {
    if (HighWord(GetKeyboardLayout(0)) == language_id)
        return;
    // A nonzero result ends the switch before anything is loaded, so m_loaded_layout keeps what it
    // held.
    if (ActivateKeyboardLayout(static_cast<HKL>(language_id), 0) != 0)
        return;
    char name[16];
    std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(language_id));
    const HKL loaded = LoadKeyboardLayoutA(name, KLF_ACTIVATE);
    // A zero handle has a high word of 0, so this one test covers a failed load as well as a
    // layout of another language.
    if (HighWord(loaded) != language_id)
        return;
    // One loaded layout is kept; one loaded by an earlier selection is no longer active and goes.
    if (m_loaded_layout && *m_loaded_layout != loaded)
        UnloadKeyboardLayout(*m_loaded_layout);
    m_loaded_layout = std::make_unique<HKL>(loaded);
}

void cLanguageManager::SwitchLocale(const std::string& locale) {
    if (SetTextLocale(locale))
        return;
    QV_LOG_WARNING("Locale %s is not installed, using %s", locale.c_str(), FALLBACK_LOCALE);
    SetTextLocale(FALLBACK_LOCALE);
}

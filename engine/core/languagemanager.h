// cLanguageManager: the languages the game runs in and the current one. Selecting a language records it
// (its code names the text table and the per-language content), switches the keyboard layout of the
// program's thread to the language's layout and sets the C library's character classification and
// collation to the language's locale. Numbers keep the point in every language: LC_NUMERIC is never set.
#pragma once

#include "engine/core/singleton.h"
#include "platform/input/keyboardlayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct cLanguage {
    // The code used in content names ("en", "ru").
    std::string m_code;
    // The Windows language identifier, which also names the keyboard layout (0x419 -> "00000419").
    uint32_t m_language_id = 0;
    // The C library locale of classification and collation.
    std::string m_locale;
};

// The locale used when the system lacks a language's own.
constexpr const char* FALLBACK_LOCALE = "C.UTF-8";

class cLanguageManager : public cSingletonBase {
public:
    static cLanguageManager* Instance();
    static cLanguageManager* CreateInstance();

    // The built-in languages en, ru, ge, fr, it, sp, in this order; no current language.
    cLanguageManager();
    // Unloads a keyboard layout this manager loaded.
    ~cLanguageManager() override;

    // The first language whose code equals code ignoring letter case, or null.
    cLanguage* FindLanguage(const std::string& code) const;
    // Makes the language current, adding a record (code as given, English identifier and locale) when the
    // code is not known; then switches the keyboard layout and the text locale.
    void SetLanguage(const std::string& code);
    // SetLanguage("ru").
    void SetDefaultLanguage();

    // The current language's code; empty while none is selected.
    std::string GetCurrentCode() const;

    std::vector<std::unique_ptr<cLanguage>> m_languages;
    cLanguage* m_current = nullptr;
    // A layout this manager loaded; unloaded when the manager goes.
    std::unique_ptr<HKL> m_loaded_layout;

private:
    void SwitchKeyboardLayout(uint32_t language_id);
    void SwitchLocale(const std::string& locale);
};

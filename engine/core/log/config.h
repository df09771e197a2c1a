// cConfig: the program's configuration keys. Defaults come from the constructor, start-up values from
// the entry function, saved values from the user's configuration file (Load), and the graphics and
// sound services bind their variables to keys while they are constructed:
//   cConfig::Instance()->BindFloatKey("music_volume", &m_music_volume);
// Only bound keys are written back (Save), in the order of their first binding.
#pragma once

#include "engine/core/property.h"
#include "engine/core/singleton.h"

#include <string>
#include <vector>

class cConfig : public cSingletonBase {
public:
    static cConfig* Instance();
    static cConfig* CreateInstance();

    // Registers in the singleton list and sets the defaults.
    cConfig();
    // Writes nothing.
    ~cConfig() override;

    // Computes the user data folder into "engine_directory" and "log_directory", then reads the
    // configuration file from it. A missing or unreadable file leaves the keys as they are. Keys that
    // name folders of the program are computed here and not taken from the file.
    void Load();
    // Writes the bound keys into the configuration file through a temporary file renamed over the old
    // one. Writes nothing when no key is bound. False when the file could not be written.
    bool Save();

    // The key's current text (refreshed from its value); a missing key is created empty.
    std::string Get(const std::string& key);
    // Hands the text to the key's value (a plain text value when the key has none).
    void Set(const std::string& key, const std::string& text);

    // Add the key to the saved keys (once) and bind it to a variable of the caller, which outlives
    // the store's use of it. A value the key already has is handed to the variable.
    void BindIntKey(const std::string& key, int* variable);
    void BindBoolKey(const std::string& key, bool* variable);
    void BindFloatKey(const std::string& key, float* variable);

    // The configuration file: engine_directory + "\" + short_name + ".xml".
    std::string GetConfigPath();

    cPropertyMap m_keys;
    std::vector<std::string> m_persisted_keys;
    std::string m_user_dir;
};

// The folder of the running program, in backslash form.
std::string GetExeDirectory();

/*
 * Holds the program's settings as named text properties and moves them between an XML file and the
 * variables bound to them. Load derives the user's folder from "company name" and "short_name",
 * then lays the file's values over whatever the keys already hold. Get and Set work on the shared
 * map m_keys; the Bind methods also record the key in m_persisted_keys, the list Save writes from.
 * The constructor gives "short_name" no default, so it has to be set before Load, which builds
 * both the folder and the file name from it.
 */
#include "engine/core/log/config.h"

#include "engine/core/files/filestream.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/log/logger.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "platform/system/file.h"
#include "platform/system/shellfolders.h"

#include <algorithm>
#include <iterator>

namespace {

// The largest configuration file read, far above any real one: a larger one is refused before it is read.
constexpr uint64_t CONFIG_FILE_MAX_SIZE = 16 * 1024 * 1024;

cConfig* g_config = nullptr;

// Folders the program computes itself. The configuration file is the user's to edit, so these are not
// taken from it: a path written there must not choose where the program writes, truncates or starts.
constexpr const char* COMPUTED_KEYS[] = {"exe_directory", "engine_directory", "log_directory", "pack_files_directory",
                                         "short_name"};

bool IsComputedKey(const std::string& key) {
    return std::find(std::begin(COMPUTED_KEYS), std::end(COMPUTED_KEYS), key) != std::end(COMPUTED_KEYS);
}

} // namespace

cConfig* cConfig::Instance() {
    return GetSingleton(g_config);
}
cConfig* cConfig::CreateInstance() {
    return CreateSingleton(g_config);
}

// "engine_directory" and "log_directory" start as the program's own folder, so both hold a usable
// path before Load moves them to the user's folder.
cConfig::cConfig() {
    const std::string exe_directory = GetExeDirectory();
    const std::pair<const char*, std::string> defaults[] = {
        {"application_name", ""},
        {"application_version", ""},
        {"company name", "Larkmoth games"},
        {"exe_directory", exe_directory},
        {"engine_directory", exe_directory},
        {"pack_files_directory", "Data"},
        {"log_directory", exe_directory},
        {"log", "true"},
        {"hard_log", "true"},
    };
    for (const auto& [key, value] : defaults)
        m_keys[key].m_value.Reset(new cTextValue(value));
}

cConfig::~cConfig() {
    if (g_config == this)
        g_config = nullptr;
}

void cConfig::Load() {
    std::string base = platform::GetApplicationDataFolder();
    if (base.empty())
        base = GetExeDirectory();
    // With base "D:\App", company name "Co" and short name "qv" this gives "D:\App\Co\qv", and
    // GetConfigPath then yields "D:\App\Co\qv\qv.xml".
    m_user_dir = base + "\\" + Get("company name") + "\\" + Get("short_name");
    // Has to come before GetConfigPath, which reads this key; otherwise the file would be looked
    // for in the program's folder.
    Set("engine_directory", m_user_dir);
    Set("log_directory", m_user_dir);

    // No file is the first start, not a fault: the defaults hold until the exit writes them.
    const std::string path = GetConfigPath();
    cMemoryStream stream;
    // An empty file goes on to the parser like one with content. The other outcomes return with
    // only the two folder keys changed.
    switch (ReadWholeFile(path, CONFIG_FILE_MAX_SIZE, stream)) {
    case FileReadResult::MISSING:
        QV_LOG_MESSAGE("No configuration file yet, the defaults hold: %s", path.c_str());
        return;
    case FileReadResult::TOO_LARGE:
        QV_LOG_ERROR("Configuration file %s is larger than any configuration (%u bytes at most): the defaults hold",
                     path.c_str(), static_cast<unsigned>(CONFIG_FILE_MAX_SIZE));
        return;
    case FileReadResult::FAILED:
        return;
    case FileReadResult::EMPTY:
    case FileReadResult::READ:
        break;
    }
    cXmlDocument document;
    if (!document.Load(stream)) {
        QV_LOG_ERROR("Configuration file %s does not parse: the defaults hold", path.c_str());
        return;
    }
    const cXmlNode* items = document.GetRoot().FindChild("config");
    if (!items)
        return;
    for (const cXmlNode* item = items->GetFirstChild(); item; item = item->GetNext()) {
        const cXmlNode* id = item->FindAttribute("id");
        const cXmlNode* value = item->FindAttribute("value");
        // An incomplete item is passed over by itself, so the items after it still take effect.
        if (!id || !value || IsComputedKey(id->m_value))
            continue;
        Set(id->m_value, value->m_value);
    }
}

bool cConfig::Save() {
    // Nothing bound: a second instance or a failed start must not replace the user's settings.
    if (m_persisted_keys.empty())
        return true;

    cXmlDocument document("config");
    cXmlNode* items = document.GetRoot().AddChildAtPath("config");
    for (const std::string& key : m_persisted_keys) {
        cXmlNode* item = items->AddChildAtPath("item");
        item->AddAttribute("id")->m_value = key;
        // Get refreshes the text from the bound variable, so the saved value is the one the
        // variable holds now, not the one last loaded. The variable must therefore still exist
        // when Save runs.
        item->AddAttribute("value")->m_value = Get(key);
    }
    cMemoryStream data;
    document.Save(data);

    const std::string path = GetConfigPath();
    // On a first start the user's folder may not exist yet, and the new file is created inside it.
    CreateDirectories(Get("engine_directory"));
    if (ReplaceFile(path, data))
        return true;
    QV_LOG_ERROR("Could not write the configuration file: %s error: %x", path.c_str(),
                 static_cast<unsigned>(platform::LastFileError()));
    return false;
}

std::string cConfig::Get(const std::string& key) {
    return m_keys[key].GetText();
}

void cConfig::Set(const std::string& key, const std::string& text) {
    m_keys[key].SetText(text);
}

// Binding is also what keeps a key in the file: Save builds the whole document anew from
// m_persisted_keys, so a key that was loaded but not bound is gone after the next save. Binding
// the same key again adds no second entry.
void cConfig::BindIntKey(const std::string& key, int* variable) {
    AddUniqueString(m_persisted_keys, key);
    BindIntProperty(m_keys, key, variable);
}

void cConfig::BindBoolKey(const std::string& key, bool* variable) {
    AddUniqueString(m_persisted_keys, key);
    BindBoolProperty(m_keys, key, variable);
}

void cConfig::BindFloatKey(const std::string& key, float* variable) {
    AddUniqueString(m_persisted_keys, key);
    BindFloatProperty(m_keys, key, variable);
}

std::string cConfig::GetConfigPath() {
    return Get("engine_directory") + "\\" + Get("short_name") + ".xml";
}

// Cuts the path at its last backslash: "D:\Games\qv.exe" gives "D:\Games". A path without a
// backslash is returned whole.
std::string GetExeDirectory() {
    const std::string path = platform::GetExecutablePath();
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

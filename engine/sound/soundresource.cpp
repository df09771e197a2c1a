#include "engine/sound/soundresource.h"

#include "engine/core/fileutil.h"
#include "engine/core/resourcemanager.h"
#include "engine/core/xmldocument.h"

void cSoundResource::RegisterType() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    manager->RegisterType(TYPE_NAME, &cSoundResource::Create);
    manager->RegisterExtension("wav", TYPE_NAME);
    manager->RegisterExtension("ogg", TYPE_NAME);
}

cSoundResource::cSoundResource(const std::string& name, const cResourceSource& source) : cTypedResource(name, source) {}

bool cSoundResource::Load() {
    if (!m_source.m_method.empty()) {
        m_data.SetSize(0);
        const bool ok = m_source.ReadAll(m_data);
        m_data.Seek(0, SEEK_ORIGIN_BEGIN);
        return ok;
    }
    return m_source.GetStream() != nullptr;
}

bool cSoundResource::Unload() {
    if (m_data.GetSize() > 0)
        m_data.SetSize(0);
    else
        m_source.Close();
    return true;
}

bool cSoundResource::IsCompressible() {
    return m_source.GetSize() < SOUND_CACHE_LIMIT;
}

void cSoundResource::LoadDescription(const cXmlNode& element) {
    // A list is read from its own folder, the current one.
    const std::string file = GetXmlAttribute(&element, "file", "");
    if (!file.empty())
        m_source = cResourceSource(GetCurrentDir() + "\\" + file);
}

cStream* cSoundResource::GetStream() {
    if (m_data.GetSize() > 0)
        return &m_data;
    return m_source.GetStream();
}

cSoundResource* cResourceManager::GetSound(const std::string& name) {
    return Get<cSoundResource>(name);
}

/*
 * Holds a resource's bytes in a memory stream and enters the resource in a registry of its own
 * type.
 */
#include "engine/core/dataresource.h"

cResourceMap& cDataResource::Registry() {
    // Allocated once and never deleted, so it outlives static destructors that may still
    // unregister.
    static cResourceMap* registry = new cResourceMap();
    return *registry;
}

cDataResource::cDataResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

bool cDataResource::Load() {
    // Emptied first, so a second Load replaces the bytes.
    m_data.SetSize(0);
    const bool ok = m_source.ReadAll(m_data);
    m_data.Seek(0, SEEK_ORIGIN_BEGIN);
    return ok;
}

bool cDataResource::Unload() {
    m_data.SetSize(0);
    return true;
}

void cDataResource::Register() {
    RegisterResourceIn(this, Registry());
}
void cDataResource::Unregister() {
    UnregisterResourceFrom(this, Registry());
}

cResource* CreateDataResource(const std::string& name, const cResourceSource& source) {
    return new cDataResource(name, source);
}

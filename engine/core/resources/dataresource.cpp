/*
 * Keeps a resource's bytes in memory: Load empties the stream, refills it from the source and
 * rewinds it.
 */
#include "engine/core/resources/dataresource.h"

cDataResource::cDataResource(const std::string& name, const cResourceSource& source) : cTypedResource(name, source) {}

bool cDataResource::Load() {
    m_data.SetSize(0);
    const bool ok = m_source.ReadAll(m_data);
    m_data.Seek(0, SEEK_ORIGIN_BEGIN);
    return ok;
}

bool cDataResource::Unload() {
    m_data.SetSize(0);
    return true;
}

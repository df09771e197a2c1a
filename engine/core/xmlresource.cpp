#include "engine/core/xmlresource.h"

#include "engine/core/memorystream.h"

cResourceMap& cXmlResource::Registry() {
    static cResourceMap* registry = new cResourceMap();
    return *registry;
}

cXmlResource::cXmlResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source), m_document("default") {}

bool cXmlResource::Load() {
    cMemoryStream text;
    if (!m_source.ReadAll(text))
        return false;
    m_document.Parse(text);
    return true;
}

void cXmlResource::Register() {
    RegisterResourceIn(this, Registry());
}
void cXmlResource::Unregister() {
    UnregisterResourceFrom(this, Registry());
}

cResource* CreateXmlResource(const std::string& name, const cResourceSource& source) {
    return new cXmlResource(name, source);
}

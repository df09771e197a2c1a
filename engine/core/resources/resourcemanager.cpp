/*
 * Creates resources by type name and hands them out by name with counted references. AddGroup
 * opens a folder or pack, and the group calls back into the Create methods, or into
 * LoadResourceList for a list, whose elements reach OnResourceNode through m_handlers. Types and
 * extensions must be registered before a group is added, or its content becomes plain data
 * resources. Later, Lookup finds a registered resource and loads it on first use under m_lock.
 */
#include "engine/core/resources/resourcemanager.h"

#include "engine/core/files/filestream.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/dataresource.h"
#include "engine/core/resources/resourcegroup.h"
#include "engine/core/xml/xml.h"
#include "engine/core/xml/xmlresource.h"
#include "platform/system/file.h"

namespace {
cResourceManager* g_resource_manager = nullptr;
}

cResourceManager* cResourceManager::Instance() {
    return GetSingleton(g_resource_manager);
}
cResourceManager* cResourceManager::CreateInstance() {
    return CreateSingleton(g_resource_manager);
}

cResourceManager::cResourceManager() {
    RegisterType(cXmlResource::TYPE_NAME, &cXmlResource::Create);
    RegisterExtension("xml", cXmlResource::TYPE_NAME);
    RegisterXmlHandler(m_handlers, "resource",
                       cDelegatePtr(new cMethodDelegate<cResourceManager>(this, &cResourceManager::OnResourceNode)));
}

cResourceManager::~cResourceManager() {
    // A group still being opened has a null entry here, and deleting null does nothing. The global
    // pointer is cleared last, and only if it still points to this object.
    for (auto& [name, group] : m_groups)
        delete group;
    m_groups.clear();
    m_handlers.clear();
    m_extensions.clear();
    m_creators.clear();
    if (g_resource_manager == this)
        g_resource_manager = nullptr;
}

bool cResourceManager::RegisterType(const std::string& type_name, cResourceCreator creator) {
    m_creators[type_name] = creator;
    return true;
}

bool cResourceManager::RegisterExtension(const std::string& extension, const std::string& type_name) {
    m_extensions[extension] = type_name;
    return true;
}

cResource* cResourceManager::CreateResource(const std::string& name, const cResourceSource& source,
                                            const std::string& type_name) {
    const auto found = m_creators.find(type_name);
    cResource* resource = nullptr;
    if (!type_name.empty() && found != m_creators.end() && found->second)
        resource = found->second(name, source);
    // Reached for an empty or unknown type, a null creator or a creator that returned null, so the
    // content still gets a resource.
    if (!resource)
        resource = cDataResource::Create(name, source);
    return KeepResource(resource);
}

cResource* cResourceManager::CreateResourceByExtension(const cResourceSource& source, const std::string& extension,
                                                       const std::string& name) {
    // The match is exact, so "XML" does not find "xml". An unmapped extension passes on an empty
    // type and ends as a data resource.
    const auto found = m_extensions.find(extension);
    return CreateResource(name, source, found != m_extensions.end() ? found->second : std::string());
}

void cResourceManager::LoadResourceList(const std::string& path, std::vector<cResource*>& resources) {
    // OnResourceNode appends to the caller's vector through this pointer, which is cleared at the
    // end because the vector belongs to the caller.
    m_current_list = &resources;
    cFileStream file(path, platform::FILE_OPEN_EXISTING, platform::FILE_ACCESS_READ, platform::FILE_SHARE_WRITE);
    cXmlDocument document;
    std::string messages;
    bool parsed = false;
    if (file.IsOpen()) {
        cXmlMessageCapture capture(messages, true);
        parsed = document.Load(file);
    }
    if (parsed) {
        for (cXmlNode* child = document.GetRoot().GetFirstChild(); child; child = child->GetNext())
            DispatchXmlNode(m_handlers, child);
    } else if (file.IsOpen()) {
        LogXmlParseError("Resource list", path, GetCurrentDir() + "\\" + path, messages);
    }
    m_current_list = nullptr;
}

void cResourceManager::OnResourceNode(uintptr_t argument) {
    const auto* element = reinterpret_cast<const cXmlNode*>(argument);
    if (!element)
        return;
    const std::string name = GetXmlAttribute(element, "name", "");
    const std::string type = GetXmlAttribute(element, "type", "");
    // A declared resource has an empty source; its description comes from the element itself.
    // Outside LoadResourceList it is created but put in no list.
    cResource* resource = CreateResource(name, cResourceSource(), type);
    resource->LoadDescription(*element);
    if (m_current_list)
        m_current_list->push_back(resource);
}

void cResourceManager::AddGroup(const std::string& name) {
    if (m_groups.count(name))
        return;
    // Stored before it is opened, so that a group re-entering AddGroup while it scans finds itself.
    m_groups[name] = nullptr;
    // The constructor scans at once, so FindGroup gives null for this name until it returns. The
    // entry stays even if nothing was found, so adding the name again does not retry.
    m_groups[name] = new cResourceGroup(name);
}

cResourceGroup* cResourceManager::FindGroup(const std::string& name) const {
    const auto found = m_groups.find(name);
    return found != m_groups.end() ? found->second : nullptr;
}

bool cResourceManager::WritePack(const std::string& group_name, cStream& out) {
    cResourceGroup* group = FindGroup(group_name);
    return group && group->WritePack(out);
}

bool cResourceManager::WritePackFile(const std::string& group_name, const std::string& path) {
    // Tested ahead of ReplaceFile so that an unknown group gets its own message and path is left
    // alone.
    if (!FindGroup(group_name)) {
        QV_LOG_ERROR("Could not write pack file %s: no resource group %s", path.c_str(), group_name.c_str());
        return false;
    }
    if (ReplaceFile(path, [&](cStream& out) { return WritePack(group_name, out); }))
        return true;
    QV_LOG_ERROR("Could not write pack file %s error: %x", path.c_str(), static_cast<unsigned>(LastFileErrorCode()));
    return false;
}

void cResourceManager::LogResourceMessage(const std::string& name, const std::string& message) {
    QV_LOG_MESSAGE("Resource:%s %s", name.c_str(), message.c_str());
}

cResource* cResourceManager::Lookup(cResourceMap& registry, const std::string& name, bool report_missing) {
    if (name.empty())
        return nullptr;
    const auto found = registry.find(name);
    if (found == registry.end() || !found->second) {
        if (report_missing)
            LogResourceMessage(name, "not found");
        return nullptr;
    }
    cResource* resource = found->second;
    // The lock spans test, load and increment, so two lookups cannot both see 0 and load twice.
    // The first lookup loads and leaves the count at 1; a second makes it 2.
    cCriticalSectionLock lock(m_lock);
    if (resource->m_count == 0)
        resource->Load();
    ++resource->m_count;
    return resource;
}

cXmlResource* cResourceManager::GetXml(const std::string& name) {
    return Get<cXmlResource>(name);
}

void AssignXml(cXmlResource*& pointer, const std::string& name) {
    AssignResource(pointer, name);
}
// The new resource is looked up before the old one is released. Naming the held resource again
// takes its count from 1 to 2 and back to 1, so it is not loaded anew.
void AssignXmlCStr(cXmlResource*& pointer, const char* name) {
    AssignResourceCStr(pointer, name);
}

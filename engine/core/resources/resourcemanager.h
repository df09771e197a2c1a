// cResourceManager: the service through which all content is reached. It holds the resource types (a
// creator per type name), the file extensions that map to types, the resource groups (folders or pack
// files, see cResourceGroup), the handlers of XML resource lists and the lock that guards loading.
//
// Typed lookups return a resource with one reference taken (loading it on its first reference) or null;
// the caller drops the reference with ReleaseResource. Each resource class T derives from
// cTypedResource<T>, whose registry Get<T> searches. The named lookups of the types defined in higher
// layers are declared here and defined beside their classes, each as `return Get<T>(name);`.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/resources/resource.h"
#include "engine/core/singleton.h"
#include "engine/core/xml/xmldocument.h"
#include "platform/system/sync.h"

#include <map>
#include <string>
#include <vector>

class cResourceGroup;
class cXmlResource;
class TextureResource;
class ModelResource;
class ParticleResource;
class ParticlesResource;
class ShaderResource;
class SceneResource;
class cSoundResource;
class cGUIFormResource;
class cGUITextResource;
class cGUIFontResource;
class cGUIFontDataResource;
class LocationResource;

// Makes a new, unregistered resource of one type.
using cResourceCreator = cResource* (*)(const std::string& name, const cResourceSource& source);

class cResourceManager : public cSingletonBase {
public:
    static cResourceManager* Instance();
    static cResourceManager* CreateInstance();

    // Registers the type "xml", maps the extension "xml" to it and installs the "resource" list handler.
    cResourceManager();
    // Deletes every group (which unregisters its resources); the resource objects stay.
    ~cResourceManager() override;

    bool RegisterType(const std::string& type_name, cResourceCreator creator);
    // extension: lower case, without the dot.
    bool RegisterExtension(const std::string& extension, const std::string& type_name);
    // The type's creator, or a cDataResource when the type is empty or unknown; the resource is not
    // registered.
    cResource* CreateResource(const std::string& name, const cResourceSource& source, const std::string& type_name);
    cResource* CreateResourceByExtension(const cResourceSource& source, const std::string& extension,
                                         const std::string& name);
    // Reads an XML resource list and appends the resources its "resource" elements declare.
    void LoadResourceList(const std::string& path, std::vector<cResource*>& resources);
    // Opens a group once: a pack file or a folder of that name in the current directory.
    void AddGroup(const std::string& name);
    // Writes a group as a pack file; false for an unknown group or a failed write.
    bool WritePack(const std::string& group_name, cStream& out);
    // Writes a group into the file at path: a temporary file beside it is written, flushed and renamed
    // over path, so a failed write leaves no partial pack. False (with an error entry) on failure.
    bool WritePackFile(const std::string& group_name, const std::string& path);
    // A message entry "Resource:<name> <message>".
    void LogResourceMessage(const std::string& name, const std::string& message);

    // The typed lookup over one type's registry: an empty name gives null silently, a missing name logs
    // "not found" unless report_missing is false; a found resource is loaded on its first reference and its
    // count raised, under the lock.
    cResource* Lookup(cResourceMap& registry, const std::string& name, bool report_missing = true);
    template <class T> T* Get(const std::string& name) { return static_cast<T*>(Lookup(T::Registry(), name)); }
    // The same for a name that may be absent by design: a missing one gives null without an entry.
    template <class T> T* GetIfPresent(const std::string& name) {
        return static_cast<T*>(Lookup(T::Registry(), name, false));
    }

    cXmlResource* GetXml(const std::string& name);
    // Defined in textureresource.cpp.
    TextureResource* GetTexture(const std::string& name);
    // Defined in modelresource.cpp.
    ModelResource* GetModel(const std::string& name);
    // Defined in particleresource.cpp.
    ParticleResource* GetParticle(const std::string& name);
    // Defined in particleresource.cpp.
    ParticlesResource* GetParticles(const std::string& name);
    // Defined in shaderresource.cpp.
    ShaderResource* GetShader(const std::string& name);
    // Defined in sceneresource.cpp.
    SceneResource* GetScene(const std::string& name);
    // Defined in soundresource.cpp.
    cSoundResource* GetSound(const std::string& name);
    // Defined in guiformresource.cpp.
    cGUIFormResource* GetForm(const std::string& name);
    // Defined in guitextresource.cpp.
    cGUITextResource* GetText(const std::string& name);
    // Defined in guifontresource.cpp.
    cGUIFontResource* GetFont(const std::string& name);
    // Defined in guifontdataresource.cpp.
    cGUIFontDataResource* GetFontFile(const std::string& name);
    // Defined in locationresource.cpp.
    LocationResource* GetLocation(const std::string& name);

    cResourceGroup* FindGroup(const std::string& name) const;

    // The "resource" element of a resource list (argument: the cXmlNode*).
    void OnResourceNode(uintptr_t element);

    cCriticalSection m_lock;
    std::map<std::string, cResourceGroup*> m_groups;
    std::map<std::string, cResourceCreator> m_creators;
    std::map<std::string, std::string> m_extensions;
    cXmlHandlerMap m_handlers;
    std::vector<cResource*>* m_current_list = nullptr;
};

// Assignment helpers: fill a pointer with the named resource holding exactly one reference that belongs to
// the pointer. The string forms start from an empty pointer (they initialise a member); the C-string forms
// release the pointer's previous resource first (they reassign).
template <class T> void AssignResource(T*& pointer, const std::string& name) {
    pointer = nullptr;
    T* found = cResourceManager::Instance() ? cResourceManager::Instance()->Get<T>(name) : nullptr;
    pointer = found;
    if (found) {
        found->AddRef();
        ReleaseResource(found);
    }
}
template <class T> void AssignResourceCStr(T*& pointer, const char* name) {
    T* found = cResourceManager::Instance() ? cResourceManager::Instance()->Get<T>(name ? name : "") : nullptr;
    ReleaseResourceRef(pointer);
    pointer = found;
    if (found) {
        found->AddRef();
        ReleaseResource(found);
    }
}

void AssignXml(cXmlResource*& pointer, const std::string& name);
void AssignXmlCStr(cXmlResource*& pointer, const char* name);

// cResource: the base of every named item of content. A resource has a backslash path-like name without
// extension ("gui\windows\fade"), a type name that selects its class, a source that says where its bytes
// are and an intrusive reference count: the first reference loads it, the last release unloads it.
// Resource objects are created when their group is opened, stay alive for the rest of the process (they
// are kept in a process-wide pool) and are registered by name while their group exists.
#pragma once

#include "engine/core/files/stream.h"
#include "engine/core/sharedptr.h"

#include <cstdint>
#include <map>
#include <string>

class cMemoryStream;
class cXmlNode;

// Where a resource's bytes are: a pack entry (stream and archiver method), a loose file (absolute path)
// or nothing (resources declared in resource lists).
class cResourceSource {
public:
    cResourceSource() = default;
    // A pack entry; an empty method means the bytes are stored raw.
    cResourceSource(const cSharedPtr<cStream>& stream, const std::string& method);
    // A loose file.
    explicit cResourceSource(const std::string& path);

    // The held stream; a loose file is opened (read-only) on the first call and kept. Null when there is
    // neither stream nor path, or the file cannot be opened.
    cStream* GetStream();
    // A new stream over the stored bytes with its own position, for a reader on another thread (the
    // sound streaming thread): a new window onto the pack, or the file opened again. Empty without a source.
    // Called on the main thread (shared counts are not atomic); the stream may then be read anywhere.
    cSharedPtr<cStream> OpenReader();
    // Reads the whole content, unpacked, into target and seeks it to 0. False when there is no source,
    // the file cannot be opened or the stored block does not unpack.
    bool ReadAll(cMemoryStream& target);
    // The stored size: the stream's size, or the size of the file; 0 without a source.
    uint32_t GetSize();
    // Releases the stream of a loose file opened by GetStream; a pack entry keeps its stream.
    bool Close();

    bool IsEmpty() const { return m_stream.IsEmpty() && m_path.empty(); }

    cSharedPtr<cStream> m_stream;
    std::string m_path;
    std::string m_method;
};

class cResource {
public:
    cResource(const std::string& name, const cResourceSource& source);
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    // Reads the source and builds the resource's data.
    virtual bool Load() = 0;
    // Frees what Load built.
    virtual bool Unload() = 0;
    // Enters the resource into the registry of all resources (derived types also into their own).
    virtual void Register();
    virtual void Unregister();
    // Writes the resource's bytes for a pack file: the whole unpacked source; nothing without a source.
    virtual void WriteData(cStream& out);
    // Types declared in resource lists read their settings from the list's element here.
    virtual void LoadDescription(const cXmlNode& element);
    // The pack writer compresses the data of a resource that answers true.
    virtual bool IsCompressible();
    virtual const char* GetTypeName() const = 0;
    virtual ~cResource();

    const char* GetName() const { return m_name.c_str(); }
    int32_t GetCount() const { return m_count; }

    // Takes a reference without the manager's lock: Load runs when the count is 0.
    void AddRef();
    // Drops a reference: Unload runs when the count reaches 0; returns the new count.
    int32_t Release();

    int32_t m_count = 0;
    std::string m_name;
    cResourceSource m_source;
};

// Name -> resource. Adding a present name replaces the entry; removing erases the name.
using cResourceMap = std::map<std::string, cResource*>;

// All registered resources of every type. Registries are never destroyed, so that groups and handles
// can unregister and release during the teardown of the services.
cResourceMap& ResourceRegistry();
// Enters resource into the registry of all resources and into type_registry, by its name.
void RegisterResourceIn(cResource* resource, cResourceMap& type_registry);
// Removes resource from both, when the entries still name it.
void UnregisterResourceFrom(cResource* resource, cResourceMap& type_registry);
// Hands a new resource to the process-wide pool that keeps resource objects alive; returns it.
cResource* KeepResource(cResource* resource);

// Drops one reference (Unload when the count reaches 0). Returns the new count, or -1 for a null resource
// or when the registry of all resources is empty (after the groups were destroyed).
int32_t ReleaseResource(cResource* resource);
// ReleaseResource on the held resource when it is not null; the pointer keeps its value.
template <class T> void ReleaseResourceRef(T* const& resource) {
    if (resource)
        ReleaseResource(resource);
}

// Copies a pair of a counted resource (m_resource) and a shared object (m_object) from another holder:
// takes a reference on the other's resource, releases the old one, and shares the other's object.
template <class H> void CopyResourcePair(H& to, const H& from) {
    if (&to == &from)
        return;
    if (from.m_resource)
        from.m_resource->AddRef();
    ReleaseResourceRef(to.m_resource);
    to.m_resource = from.m_resource;
    to.m_object = from.m_object;
}

// Holds one reference; releases it when destroyed or reassigned.
class cResourceHandle {
public:
    cResourceHandle() = default;
    cResourceHandle(const cResourceHandle&) = delete;
    cResourceHandle& operator=(const cResourceHandle&) = delete;
    virtual ~cResourceHandle();

    // Releases the held resource, then holds resource and takes a reference on it.
    void Assign(cResource* resource);
    cResource* Get() const { return m_resource; }

    cResource* m_resource = nullptr;
};

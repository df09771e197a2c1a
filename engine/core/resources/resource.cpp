/*
 * Reads the bytes of resources, counts the references to them and keeps the name registries. A
 * source reads from its held stream when it has one and otherwise from its path. AddRef loads on
 * the first reference and Release unloads on the last; ReleaseResource adds checks for null and
 * for an empty registry in front of Release. The registries hold bare pointers, while ownership
 * lies with the pool that KeepResource fills.
 */
#include "engine/core/resources/resource.h"

#include "engine/core/files/archiver.h"
#include "engine/core/files/filestream.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/packfile.h"
#include "engine/core/resources/resourcemanager.h"
#include "platform/system/file.h"

#include <memory>
#include <vector>

namespace {

// Content is opened to be read only: open existing, read access, shared for reading.
constexpr uint32_t CONTENT_DISPOSITION = platform::FILE_OPEN_EXISTING, CONTENT_ACCESS = platform::FILE_ACCESS_READ,
                   CONTENT_SHARE = platform::FILE_SHARE_WRITE;

} // namespace

cResourceSource::cResourceSource(const cSharedPtr<cStream>& stream, const std::string& method)
    : m_stream(stream), m_method(method) {}

cResourceSource::cResourceSource(const std::string& path) : m_path(path) {}

cStream* cResourceSource::GetStream() {
    if (m_stream.IsEmpty() && !m_path.empty()) {
        auto* file = new cFileStream(m_path, CONTENT_DISPOSITION, CONTENT_ACCESS, CONTENT_SHARE);
        // A failed open leaves m_stream empty, so the next call tries again.
        if (!file->IsOpen()) {
            delete file;
            return nullptr;
        }
        m_stream.Reset(file);
    }
    return m_stream.Get();
}

cSharedPtr<cStream> cResourceSource::OpenReader() {
    // The second window has the same pack, offset and size but its own position, so reading it
    // does not move m_stream.
    if (const auto* entry = dynamic_cast<const cPackEntryStream*>(m_stream.Get()))
        return cSharedPtr<cStream>(new cPackEntryStream(entry->GetPack(), entry->GetOffset(), m_stream->GetSize()));
    // The path comes before m_stream because GetStream may already have opened the file, and
    // handing out that stream would share its position.
    if (!m_path.empty()) {
        auto* file = new cFileStream(m_path, CONTENT_DISPOSITION, CONTENT_ACCESS, CONTENT_SHARE);
        if (file->IsOpen())
            return cSharedPtr<cStream>(file);
        delete file;
        return cSharedPtr<cStream>();
    }
    return m_stream;
}

bool cResourceSource::ReadAll(cMemoryStream& target) {
    if (!m_stream.IsEmpty()) {
        bool ok = true;
        // A packed entry needs the archiver; without an instance the result is false. The target
        // is rewound even then.
        if (!m_method.empty())
            ok = cArchiver::Instance() && cArchiver::Instance()->Unpack(m_method, *m_stream, target);
        else
            target.CopyFrom(*m_stream, STREAM_WHOLE);
        target.Seek(0, SEEK_ORIGIN_BEGIN);
        return ok;
    }
    if (m_path.empty())
        return false;
    cFileStream file(m_path, CONTENT_DISPOSITION, CONTENT_ACCESS, CONTENT_SHARE);
    if (!file.IsOpen())
        return false;
    target.ReadAllFrom(file);
    target.Seek(0, SEEK_ORIGIN_BEGIN);
    return true;
}

uint32_t cResourceSource::GetSize() {
    if (!m_stream.IsEmpty())
        return m_stream->GetSize();
    if (m_path.empty())
        return 0;
    cFileStream file(m_path, CONTENT_DISPOSITION, CONTENT_ACCESS, CONTENT_SHARE);
    return file.GetSize();
}

bool cResourceSource::Close() {
    // A loose file can be opened again from its path. A pack entry has no path, so dropping its
    // stream would lose its bytes for good.
    if (!m_path.empty())
        m_stream.Reset();
    return true;
}

cResource::cResource(const std::string& name, const cResourceSource& source) : m_name(name), m_source(source) {}

cResource::~cResource() = default;

void cResource::Register() {
    cResourceManager::Instance();
    ResourceRegistry()[m_name] = this;
}

void cResource::Unregister() {
    cResourceManager::Instance();
    const auto found = ResourceRegistry().find(m_name);
    // Another resource may have taken the name since, and its entry must stay.
    if (found != ResourceRegistry().end() && found->second == this)
        ResourceRegistry().erase(found);
}

void cResource::WriteData(cStream& out) {
    if (m_source.IsEmpty())
        return;
    cMemoryStream data;
    if (m_source.ReadAll(data))
        out.CopyFrom(data, STREAM_WHOLE);
}

void cResource::LoadDescription(const cXmlNode&) {}

bool cResource::IsCompressible() {
    return true;
}

void cResource::AddRef() {
    // Load runs before the count rises and its result is not used, so a failed load still counts
    // as a reference and the last Release still calls Unload.
    if (m_count == 0)
        Load();
    ++m_count;
}

int32_t cResource::Release() {
    // The first test keeps the count from going below 0, so a surplus release does not unload
    // again.
    if (m_count > 0 && --m_count == 0)
        Unload();
    return m_count;
}

cResourceMap& ResourceRegistry() {
    static cResourceMap* registry = new cResourceMap();
    return *registry;
}

void RegisterResourceIn(cResource* resource, cResourceMap& type_registry) {
    cResourceManager::Instance();
    ResourceRegistry()[resource->m_name] = resource;
    type_registry[resource->m_name] = resource;
}

void UnregisterResourceFrom(cResource* resource, cResourceMap& type_registry) {
    cResourceManager::Instance();
    // Each registry is checked on its own, since one may still name this resource while the other
    // names a newer one.
    for (cResourceMap* registry : {&ResourceRegistry(), &type_registry}) {
        const auto found = registry->find(resource->m_name);
        if (found != registry->end() && found->second == resource)
            registry->erase(found);
    }
}

cResource* KeepResource(cResource* resource) {
    // Never destroyed: resource objects outlive every holder, including the services' teardown.
    static auto* pool = new std::vector<std::unique_ptr<cResource>>();
    // The pool owns the object from here on, so the caller must not delete it. Null is returned
    // without being stored.
    if (resource)
        pool->emplace_back(resource);
    return resource;
}

int32_t ReleaseResource(cResource* resource) {
    cResourceManager::Instance();
    // With an empty registry the count stays as it is and Unload does not run.
    if (!resource || ResourceRegistry().empty())
        return -1;
    return resource->Release();
}

cResourceHandle::~cResourceHandle() {
    ReleaseResourceRef(m_resource);
}

void cResourceHandle::Assign(cResource* resource) {
    ReleaseResourceRef(m_resource);
    m_resource = resource;
    // Assigning null only releases the held resource and leaves the handle empty.
    if (m_resource)
        m_resource->AddRef();
}

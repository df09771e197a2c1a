// Test fixture for the resource manager and its groups: a fresh singleton list and resource manager, a
// temporary content folder that is the current directory, and a counting resource type.
#pragma once

#include "engine/core/files/fileutil.h"
#include "engine/core/resources/dataresource.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/resources/typedresource.h"
#include "engine/core/singleton.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Type "counted": a data resource that counts its loads and unloads.
class CountedResource : public cTypedResource<CountedResource, cDataResource> {
public:
    static constexpr const char* TYPE_NAME = "counted";
    using cTypedResource::cTypedResource;

    bool Load() override {
        ++m_loads;
        m_last_load = cDataResource::Load();
        return m_last_load;
    }
    bool Unload() override {
        ++m_unloads;
        return cDataResource::Unload();
    }
    // Stored raw in packs when false.
    bool IsCompressible() override { return m_compressible; }
    void LoadDescription(const cXmlNode& element) override { m_description = GetXmlAttribute(&element, "note", ""); }

    int m_loads = 0;
    int m_unloads = 0;
    bool m_last_load = false;
    bool m_compressible = true;
    std::string m_description;
};

// Type "stored": like "counted" but never compressed (large streamed sounds behave so).
class StoredResource : public cTypedResource<StoredResource, CountedResource> {
public:
    static constexpr const char* TYPE_NAME = "stored";
    using cTypedResource::cTypedResource;
    bool IsCompressible() override { return false; }
};

// Type "sound", as the sound layer registers it.
class SoundLikeResource : public cTypedResource<SoundLikeResource, CountedResource> {
public:
    static constexpr const char* TYPE_NAME = "sound";
    using cTypedResource::cTypedResource;
};

class ResourceTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        m_root = m_scratch.System();
        PushCurrentDir(ProgramPath(m_root));
        StartManager();
    }
    // Creates the manager with the test types: "cnt" files are "counted", "big" files "stored", "ogg"
    // files "sound".
    virtual void StartManager() {
        m_manager = cResourceManager::Instance();
        m_manager->RegisterType(CountedResource::TYPE_NAME, CountedResource::Create);
        m_manager->RegisterExtension("cnt", CountedResource::TYPE_NAME);
        m_manager->RegisterType(StoredResource::TYPE_NAME, StoredResource::Create);
        m_manager->RegisterExtension("big", StoredResource::TYPE_NAME);
        m_manager->RegisterType(SoundLikeResource::TYPE_NAME, SoundLikeResource::Create);
        m_manager->RegisterExtension("ogg", SoundLikeResource::TYPE_NAME);
    }
    // Destroys every service and starts again, as the next run of the program would; files stay.
    void Restart() {
        DestroyAllSingletons();
        InitSingletonList();
        StartManager();
    }
    void TearDown() override {
        DestroyAllSingletons();
        PopCurrentDir();
    }

    // Writes a file below the content folder; relative is a system path ("data/gui/Fade.xml").
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        m_scratch.WriteFile(relative, bytes);
    }
    std::string ReadFile(const std::string& relative) const { return m_scratch.ReadFile(relative); }
    // The bytes a data resource loads, or "<missing>" when the name is not a data resource.
    std::string DataBytes(const std::string& name) {
        cDataResource* data = m_manager->Get<cDataResource>(name);
        if (!data)
            return "<missing>";
        const uint8_t* bytes = data->m_data.GetData();
        std::string text = bytes ? std::string(bytes, bytes + data->m_data.GetSize()) : std::string();
        ReleaseResource(data);
        return text;
    }

    // Type and unpacked bytes of a registered resource of any type, or "<missing>".
    static std::string TypeAndBytes(const std::string& name) {
        const auto found = ResourceRegistry().find(name);
        if (found == ResourceRegistry().end())
            return "<missing>";
        cMemoryStream bytes;
        if (!found->second->m_source.ReadAll(bytes))
            return std::string(found->second->GetTypeName()) + ":<unreadable>";
        const uint8_t* data = bytes.GetData();
        return std::string(found->second->GetTypeName()) + ":" +
               (data ? std::string(data, data + bytes.GetSize()) : std::string());
    }

    ScratchDir m_scratch;
    std::filesystem::path m_root;
    cResourceManager* m_manager = nullptr;
};

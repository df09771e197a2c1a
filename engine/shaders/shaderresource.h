// ShaderResource: type "shader". Folders describe shaders in resource lists (a "shader" element's
// attributes); packs store them as QVSRF files. Each load builds a new Shader from a copy of the held
// description; a description from a resource list survives unloading.
#pragma once

#include "engine/core/resources/typedresource.h"
#include "engine/shaders/shaderhandle.h"

class Shader;
class ShaderDescriptor;

class ShaderResource : public cTypedResource<ShaderResource> {
public:
    static constexpr const char* TYPE_NAME = "shader";
    static void RegisterType();

    ShaderResource(const std::string& name, const cResourceSource& source);

    // With data: the description is read from it (replacing one from a resource list). Then a new shader
    // is built from a copy of the description; false, holding nothing, when there is no description.
    bool Load() override;
    // Deletes the shader, and the description unless it came from a resource list.
    bool Unload() override;
    // A description from a resource list is written as a QVSRF file; otherwise the raw bytes.
    void WriteData(cStream& out) override;
    void LoadDescription(const cXmlNode& element) override;
    ~ShaderResource() override;

    Shader* m_shader = nullptr;
    ShaderDescriptor* m_descriptor = nullptr;
    bool m_described_in_xml = false;
};

// A handle holding its own reference on the resource (loading it on the first) and its shader.
ShaderHandle MakeShaderHandle(ShaderResource* resource);

// Reassigns pointer to the named shader with one reference of its own; a missing name leaves it empty.
void AssignShaderCStr(ShaderResource*& pointer, const char* name);

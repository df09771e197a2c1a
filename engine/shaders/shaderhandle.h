// ShaderHandle: a value that says which shader a drawable uses: the shader, and either a counted
// reference to the "shader" resource it belongs to or a shared pointer to a shader that belongs to no
// resource. Copies take their own reference and share the owned shader.
#pragma once

#include "engine/core/sharedptr.h"

class Shader;
class cResource;

class ShaderHandle {
public:
    ShaderHandle() = default;
    // A shader of a resource: the handle takes its own reference on the resource (loading it on the
    // first reference); shader is what the resource holds.
    ShaderHandle(cResource* resource, Shader* shader);
    // A shader built in code, shared by the handles that hold it.
    explicit ShaderHandle(const cSharedPtr<Shader>& owned);
    ShaderHandle(const ShaderHandle& other);
    ShaderHandle& operator=(const ShaderHandle& other);
    ~ShaderHandle();

    // Drops both references.
    void Release();

    Shader* m_shader = nullptr;
    cResource* m_resource = nullptr;
    cSharedPtr<Shader> m_owned;
};

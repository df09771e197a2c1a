/*
 * Keeps a resource's reference count in step with its handles: each handle takes one reference and
 * gives it back when reassigned, released or destroyed.
 */
#include "engine/shaders/shaderhandle.h"

#include "engine/core/resources/resource.h"
#include "engine/shaders/shader.h"

ShaderHandle::ShaderHandle(cResource* resource, Shader* shader) : m_resource(resource) {
    if (m_resource)
        m_resource->AddRef();
    m_shader = m_resource ? shader : nullptr;
}

ShaderHandle::ShaderHandle(const cSharedPtr<Shader>& owned) : m_shader(owned.Get()), m_owned(owned) {}

ShaderHandle::ShaderHandle(const ShaderHandle& other)
    : m_shader(other.m_shader), m_resource(other.m_resource), m_owned(other.m_owned) {
    if (m_resource)
        m_resource->AddRef();
}

ShaderHandle& ShaderHandle::operator=(const ShaderHandle& other) {
    if (this == &other)
        return *this;
    // Taken before the old reference is dropped, so the count cannot dip when both handles name
    // the same resource.
    if (other.m_resource)
        other.m_resource->AddRef();
    ReleaseResourceRef(m_resource);
    m_resource = other.m_resource;
    m_shader = other.m_shader;
    m_owned = other.m_owned;
    return *this;
}

ShaderHandle::~ShaderHandle() {
    Release();
}

void ShaderHandle::Release() {
    ReleaseResourceRef(m_resource);
    // Cleared so that the destructor does not give the reference back again after an explicit
    // Release.
    m_resource = nullptr;
    m_shader = nullptr;
    m_owned.Reset();
}

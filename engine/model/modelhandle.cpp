/*
 * Pairs a plain model pointer with one of two owners, a counted resource or a shared object, that
 * keep the model alive.
 */
#include "engine/model/modelhandle.h"

#include "engine/core/resources/resource.h"

ModelHandle::ModelHandle(Model* procedural) : m_model(procedural), m_object(procedural) {}

ModelHandle::ModelHandle(cResource* resource, Model* (*model_of)(cResource*)) : m_resource(resource) {
    if (!m_resource)
        return;
    m_resource->AddRef();
    m_model = model_of ? model_of(m_resource) : nullptr;
}

// The members start out null, so the assignment finds no earlier reference to release.
ModelHandle::ModelHandle(const ModelHandle& other) {
    *this = other;
}

ModelHandle& ModelHandle::operator=(const ModelHandle& other) {
    CopyResourcePair(*this, other);
    m_model = other.m_model;
    return *this;
}

ModelHandle::~ModelHandle() {
    ReleaseResourceRef(m_resource);
    m_resource = nullptr;
}

// ModelHandle: the reference through which everything holds a model. A handle of a file model holds a
// counted reference to the "model" resource that owns it; a handle of a procedural model shares
// ownership of the model itself.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/model/model.h"

class cResource;

class ModelHandle {
public:
    ModelHandle() = default;
    // Shares ownership of a procedural model.
    explicit ModelHandle(Model* procedural);
    // Takes a reference on the resource (which loads it on its first reference), then asks it for its
    // model.
    ModelHandle(cResource* resource, Model* (*model_of)(cResource*));
    ModelHandle(const ModelHandle& other);
    ModelHandle& operator=(const ModelHandle& other);
    // Releases the resource reference and the shared model.
    ~ModelHandle();

    Model* Get() const { return m_model; }
    Model* operator->() const { return m_model; }
    explicit operator bool() const { return m_model != nullptr; }

    Model* m_model = nullptr;
    cResource* m_resource = nullptr; // counted
    cSharedPtr<Model> m_object;      // an owned procedural model
};

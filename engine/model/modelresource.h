// ModelResource: type "model" (files "mlf"), the owner of one file model.
#pragma once

#include "engine/core/resources/typedresource.h"
#include "engine/model/modelhandle.h"

class Model;

class ModelResource : public cTypedResource<ModelResource> {
public:
    static constexpr const char* TYPE_NAME = "model";
    static void RegisterType();
    // The model a loaded "model" resource holds (the function ModelHandle asks).
    static Model* ModelOf(cResource* resource);

    ModelResource(const std::string& name, const cResourceSource& source);

    // Reads the model list from the data; false, holding nothing, without data.
    bool Load() override;
    bool Unload() override;
    ~ModelResource() override;

    Model* m_model = nullptr;
};

// A handle with its own reference on the resource; empty for a null resource.
ModelHandle MakeModelHandle(ModelResource* resource);

// ModelResource: type "model" (files "mlf"), the owner of one file model.
#pragma once

#include "engine/core/resource.h"
#include "engine/model/modelhandle.h"

class Model;

class ModelResource : public cResource {
public:
    static constexpr const char* TYPE_NAME = "model";
    // The registered "model" resources by name.
    static cResourceMap& Registry();
    static void RegisterType();
    // The model a loaded "model" resource holds (the function ModelHandle asks).
    static Model* ModelOf(cResource* resource);

    ModelResource(const std::string& name, const cResourceSource& source);

    // Reads the model list from the data; false, holding nothing, without data.
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() const override { return TYPE_NAME; }
    ~ModelResource() override;

    Model* m_model = nullptr;
};

cResource* CreateModelResource(const std::string& name, const cResourceSource& source);

// A handle with its own reference on the resource; empty for a null resource.
ModelHandle MakeModelHandle(ModelResource* resource);

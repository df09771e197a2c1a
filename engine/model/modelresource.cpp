#include "engine/model/modelresource.h"

#include "engine/core/memorystream.h"
#include "engine/core/resourcemanager.h"
#include "engine/model/model.h"

cResourceMap& ModelResource::Registry() {
    // Never destroyed: groups unregister their resources during the teardown.
    static cResourceMap* registry = new cResourceMap();
    return *registry;
}

void ModelResource::RegisterType() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    manager->RegisterType(TYPE_NAME, &CreateModelResource);
    manager->RegisterExtension("mlf", TYPE_NAME);
}

Model* ModelResource::ModelOf(cResource* resource) {
    return resource ? static_cast<ModelResource*>(resource)->m_model : nullptr;
}

ModelResource::ModelResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

bool ModelResource::Load() {
    cMemoryStream data;
    if (!m_source.ReadAll(data) || data.GetSize() == 0)
        return false;
    delete m_model;
    m_model = new Model(m_name, data);
    return true;
}

bool ModelResource::Unload() {
    delete m_model;
    m_model = nullptr;
    return true;
}

void ModelResource::Register() {
    RegisterResourceIn(this, Registry());
}
void ModelResource::Unregister() {
    UnregisterResourceFrom(this, Registry());
}

ModelResource::~ModelResource() {
    delete m_model;
}

cResource* CreateModelResource(const std::string& name, const cResourceSource& source) {
    return new ModelResource(name, source);
}

ModelHandle MakeModelHandle(ModelResource* resource) {
    return resource ? ModelHandle(resource, &ModelResource::ModelOf) : ModelHandle();
}

ModelResource* cResourceManager::GetModel(const std::string& name) {
    return Get<ModelResource>(name);
}

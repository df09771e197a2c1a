/*
 * Plugs model files into the resource manager: the registered factory makes a resource, Load turns
 * its bytes into a Model it owns, and handles reach that Model through ModelOf.
 */
#include "engine/model/modelresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/model.h"

void ModelResource::RegisterType() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    manager->RegisterType(TYPE_NAME, &ModelResource::Create);
    manager->RegisterExtension("mlf", TYPE_NAME);
}

// The cast is unchecked, so the resource must be a ModelResource. The answer is null before a load
// and after an unload.
Model* ModelResource::ModelOf(cResource* resource) {
    return resource ? static_cast<ModelResource*>(resource)->m_model : nullptr;
}

ModelResource::ModelResource(const std::string& name, const cResourceSource& source) : cTypedResource(name, source) {}

bool ModelResource::Load() {
    cMemoryStream data;
    const bool read = m_source.ReadAll(data) && data.GetSize() > 0;
    if (read) {
        delete m_model;
        m_model = new Model(m_name, data);
    }
    // read is tested first because m_model may be null without data. A model whose m_read is false
    // is logged but kept, and the load still succeeds.
    if (!read || !m_model->m_read)
        QV_LOG_ERROR("Model %s (%s): not a model list the program reads", m_name.c_str(),
                     m_source.m_path.empty() ? "pack entry" : m_source.m_path.c_str());
    return read;
}

bool ModelResource::Unload() {
    delete m_model;
    m_model = nullptr;
    return true;
}

ModelResource::~ModelResource() {
    delete m_model;
}

ModelHandle MakeModelHandle(ModelResource* resource) {
    return resource ? ModelHandle(resource, &ModelResource::ModelOf) : ModelHandle();
}

ModelResource* cResourceManager::GetModel(const std::string& name) {
    return Get<ModelResource>(name);
}

/*
 * Reads a model by offering its stream to the owned loaders, where the vector decides order and
 * ownership and the map just records the latest loader per extension.
 */
#include "engine/model/modelloaderregistry.h"

#include "engine/model/mlfloader.h"

#include <algorithm>

namespace {
ModelLoaderRegistry* g_model_loader_registry = nullptr;
} // namespace

ModelLoaderRegistry* ModelLoaderRegistry::Instance() {
    return GetSingleton(g_model_loader_registry);
}

ModelLoaderRegistry* ModelLoaderRegistry::CreateInstance() {
    return CreateSingleton(g_model_loader_registry);
}

ModelLoaderRegistry::ModelLoaderRegistry() {
    Register("mlf", new MlfLoader());
}

ModelLoaderRegistry::~ModelLoaderRegistry() {
    for (ModelLoader* loader : m_loaders)
        delete loader;
    // Destroying a registry other than the global one leaves the global pointer intact.
    if (g_model_loader_registry == this)
        g_model_loader_registry = nullptr;
}

void ModelLoaderRegistry::Register(const std::string& extension, ModelLoader* loader) {
    // Refusing duplicates keeps the destructor from deleting one loader twice.
    if (!loader || std::find(m_loaders.begin(), m_loaders.end(), loader) != m_loaders.end())
        return;
    m_loaders.push_back(loader);
    m_extensions[extension] = loader;
}

bool ModelLoaderRegistry::Load(Model& model, cStream& stream) {
    // The next loader gets the model and stream as the refusing one left them.
    for (ModelLoader* loader : m_loaders)
        if (loader->Load(model, stream))
            return true;
    return false;
}

// ModelLoaderRegistry: the loaders of model files, tried in registration order. A singleton, created on
// first use; its constructor registers the one loader, MlfLoader, for "mlf".
#pragma once

#include "engine/core/singleton.h"

#include <map>
#include <string>
#include <vector>

class Model;
class cStream;

class ModelLoader {
public:
    virtual ~ModelLoader() = default;
    // Fills the model from the stream; false when the stream is not this loader's format.
    virtual bool Load(Model& model, cStream& stream) = 0;
};

class ModelLoaderRegistry : public cSingletonBase {
public:
    static ModelLoaderRegistry* Instance();
    static ModelLoaderRegistry* CreateInstance();

    ModelLoaderRegistry();
    // Deletes the loaders.
    ~ModelLoaderRegistry() override;

    // Appends the loader (taking ownership) when it is not listed yet, and only then maps the extension.
    void Register(const std::string& extension, ModelLoader* loader);
    // Each loader in registration order until one accepts the stream; the extension map is not consulted.
    bool Load(Model& model, cStream& stream);

    std::map<std::string, ModelLoader*> m_extensions;
    std::vector<ModelLoader*> m_loaders; // owned
};

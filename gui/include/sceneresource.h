// SceneResource: type "scene", the models of one screen. It holds model records (which model, in which
// order, with which named animations) and shader descriptions by name, from the "models" and "shaders"
// children of a resource list's element or from its compiled form in a pack. Loading creates one hidden
// model instance per record, drawn with the GUI camera and registered in the GUI system under the scene's
// name, a backslash and the record's name.
//
// The descriptions are shared: the map and every record of the same name hold the same description, so
// records with equal names (possible in compiled data) cannot free one twice and nothing is left unfreed.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/core/resources/typedresource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GUIWindow;
class ModelInstance;
class ModelResource;
class ShaderDescriptor;

// One named animation of a scene model.
struct SceneModelState {
    std::string name;
    uint32_t first = 0;
    uint32_t last = 0;
    bool loop = false;
    float speed = 1.0f; // seconds from the first to the last frame
};

class SceneModel {
public:
    SceneModel() = default;
    // Copies every field, shares the description and takes one more reference on the model.
    SceneModel(const SceneModel& other);
    SceneModel& operator=(const SceneModel& other);
    // Releases the model.
    virtual ~SceneModel();

    // Splits the name at its first "_" into prefix and suffix.
    void SetName(const std::string& name);
    // Holds resource (one reference already taken for the record), releasing the previous one.
    void SetModel(ModelResource* resource);

    std::string m_suffix;
    std::string m_prefix;
    std::string m_name;
    std::vector<SceneModelState> m_states;
    float m_speed = 1.0f;
    int32_t m_order = 0;
    std::shared_ptr<ShaderDescriptor> m_description;
    ModelResource* m_model = nullptr; // counted
};

struct SceneShader {
    std::string name;
    std::shared_ptr<ShaderDescriptor> description;
};

class SceneResource : public cTypedResource<SceneResource> {
public:
    static constexpr const char* TYPE_NAME = "scene";
    static void RegisterType();

    SceneResource(const std::string& name, const cResourceSource& source);

    // Reads the compiled form when there is data, then creates the instances (hidden).
    bool Load() override;
    // Unregisters and deletes the instances and empties the shader map; the records stay.
    bool Unload() override;
    // The compiled form; a scene from a pack that was never loaded reads its records first.
    void WriteData(cStream& out) override;
    // The "models" and "shaders" children of the element.
    void LoadDescription(const cXmlNode& element) override;
    ~SceneResource() override;

    // Every created instance becomes invisible (its hidden byte stays).
    void Hide();
    // Adds the instances to the window's visual, in order.
    void AddToWindow(GUIWindow* window);

    // The compiled form: records and shaders. False, with an error entry and no records or shaders, when a
    // count or a length does not fit into the bytes left.
    bool ReadCompiled(cStream& in);
    void WriteCompiled(cStream& out) const;

    std::vector<std::unique_ptr<SceneModel>> m_models;
    std::map<std::string, SceneShader> m_shaders;
    std::vector<ModelInstance*> m_instances; // owned
    uint8_t m_visible = 0;
    cMemoryStream m_data;

protected:
    // Creates the instances from the records.
    void CreateInstances();
    // Reads the source's data (when it has any) with ReadContent, keeping the bytes in m_data.
    void ReadSource();
    // The content of the source's data: the compiled form.
    virtual bool ReadContent(cStream& in);

    bool m_source_read = false;

private:
    void ReadModels(const cXmlNode& models);
    void ReadShaders(const cXmlNode& shaders);
    // Every record takes the description of the shader of its name, or none.
    void BindDescriptions();
};

// GUIVisual: what a window shows. Its main model instance is a registered scene instance ("model", not
// owned) or a textured unit quad the visual builds for a shader ("shader", owned); further instances
// (text, particles, items) are attached with AddObject and receive the colour but not the placement.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/property.h"
#include "engine/shaders/shader.h"
#include "engine/shaders/shaderhandle.h"

#include <cstdint>
#include <string>
#include <vector>

class GUIDrawGroup;
class ModelInstance;

// The own quad's model and instance flags: static mesh, triangle strip, second sort class, kept depth.
constexpr uint32_t GUI_QUAD_FLAGS = 0xC11;

class GUIVisual {
public:
    // Registers "model", "shader", "color", "apply_placement_matrix" and "uv" in the window's map.
    GUIVisual(cPropertyMap& properties, GUIDrawGroup* draw_group);
    // Deletes the own quad; attached instances are not touched.
    virtual ~GUIVisual();
    GUIVisual(const GUIVisual&) = delete;
    GUIVisual& operator=(const GUIVisual&) = delete;

    // A scene instance becomes the main instance (null does nothing); an own quad is deleted first.
    void SetModel(ModelInstance* instance);
    // The registered instance of that full name becomes the main instance; a name without one only
    // changes the stored name.
    void SetModelName(const std::string& name);
    // Builds the own quad for the shader (an empty handle leaves no quad).
    void SetShader(const ShaderHandle& shader);
    // Rewrites the own quad's texture coordinates to run from 0 to u and 0 to v; nothing without one.
    void SetUV(float u, float v);
    void SetColor(const cColor& color);
    const cColor& GetColor() const { return m_color; }
    // Attached instances get the GUI flags and join the draw group.
    void AddObject(ModelInstance* instance);
    void RemoveObject(ModelInstance* instance);

    // The shader of that resource name; an empty name gives none silently.
    static ShaderHandle FindShader(const std::string& name);

    std::vector<ModelInstance*> m_objects; // not owned
    ModelInstance* m_main = nullptr;
    ShaderHandle m_shader;
    cColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_apply_placement = true;
    std::string m_model_name;
    GUIDrawGroup* m_draw_group;
    bool m_owns_main = false;
    bool m_visible = true;

private:
    void DeleteOwnQuad();
    void WriteQuadVertices(float u, float v);

    // Property delegates: the argument is the address of the value.
    void GetModelProperty(uintptr_t value);
    void SetModelProperty(uintptr_t value);
    void SetShaderProperty(uintptr_t value);
    void GetColorProperty(uintptr_t value);
    void SetColorProperty(uintptr_t value);
    void SetUVProperty(uintptr_t value);
};

// The instance's world matrix and its box's transform become the matrix; the box is updated.
void PlaceModelInstance(ModelInstance* instance, const cMatrix4& matrix);

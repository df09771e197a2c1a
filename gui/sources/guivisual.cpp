/*
 * Holds what a window draws: one main object, either a model instance found by name or a unit quad
 * built for a shader, plus further objects added beside it. The quad belongs to the visual and is
 * deleted with it, while named models and added objects are borrowed. Objects are also entered in
 * the draw group, if there is one. Visibility is passed to the main object, colour to the added
 * ones as well. The properties model, shader, color and uv lead to the same setters that code can
 * call directly.
 */
#include "gui/include/guivisual.h"

#include "engine/core/log/logger.h"
#include "engine/core/propertyaccessor.h"
#include "engine/model/model.h"
#include "engine/model/modelinstance.h"
#include "engine/render/vertexbuffer.h"
#include "gui/include/guidrawgroup.h"
#include "gui/include/guisystem.h"

#include <algorithm>

namespace {

cDelegatePtr VisualDelegate(GUIVisual* visual, void (GUIVisual::*method)(uintptr_t)) {
    return cDelegatePtr(new cMethodDelegate<GUIVisual>(visual, method));
}

// The value is the address of a T. The cast checks nothing, so T has to match the kind of property
// the delegate is registered for.
template <class T> T& ValueAt(uintptr_t value) {
    return *reinterpret_cast<T*>(value);
}

} // namespace

GUIVisual::GUIVisual(cPropertyMap& properties, GUIDrawGroup* draw_group) : m_draw_group(draw_group) {
    RegisterStringProperty(VisualDelegate(this, &GUIVisual::GetModelProperty),
                           VisualDelegate(this, &GUIVisual::SetModelProperty), properties, "model");
    RegisterStringProperty({}, VisualDelegate(this, &GUIVisual::SetShaderProperty), properties, "shader");
    RegisterColorProperty(VisualDelegate(this, &GUIVisual::GetColorProperty),
                          VisualDelegate(this, &GUIVisual::SetColorProperty), properties, "color");
    BindBoolProperty(properties, "apply_placement_matrix", &m_apply_placement);
    RegisterVec2Property({}, VisualDelegate(this, &GUIVisual::SetUVProperty), properties, "uv");
}

GUIVisual::~GUIVisual() {
    // This still uses the draw group, so the group must outlive the visual.
    DeleteOwnQuad();
    m_shader.Release();
}

void GUIVisual::DeleteOwnQuad() {
    if (!m_owns_main)
        return;
    // Taken out of the group first, so that the group is not left with a pointer to a deleted
    // quad.
    if (m_draw_group)
        m_draw_group->RemoveObject(m_main);
    delete m_main;
    m_main = nullptr;
    m_owns_main = false;
}

void GUIVisual::SetModel(ModelInstance* instance) {
    // A name that finds no instance arrives here as null and leaves the present main object in
    // place.
    if (!instance)
        return;
    DeleteOwnQuad();
    m_owns_main = false;
    m_main = instance;
    instance->m_camera = GUISystem::GetCamera();
    instance->m_flags &= ~(GUI_LIGHTING | GUI_DEPTH_TEST);
    SetGUIInstanceFlags(instance);
    if (instance->m_flags & INSTANCE_VISIBLE)
        instance->SetVisible(false);
    instance->SetVisible(m_visible);
    if (m_draw_group) {
        m_draw_group->AddObject(instance);
        m_draw_group->MoveObjectToFront(instance);
    }
}

void GUIVisual::SetModelName(const std::string& name) {
    m_model_name = name;
    GUISystem* gui = GUISystem::Existing();
    SetModel(gui ? gui->FindModelInstance(name) : nullptr);
}

void GUIVisual::SetShader(const ShaderHandle& shader) {
    if (m_owns_main)
        DeleteOwnQuad();
    m_shader = shader;
    // An empty handle ends here: an own quad is already gone, a borrowed model stays.
    if (!m_shader.m_shader)
        return;

    ModelHandle model(new Model(GUI_QUAD_FLAGS, "window", 4, 4));
    auto* quad = new ModelInstance(model, GUISystem::GetCamera(), GUI_QUAD_FLAGS);
    quad->SetShader(m_shader);
    const uint16_t indices[4] = {0, 1, 2, 3};
    if (quad->m_index_buffer)
        quad->m_index_buffer->SetIndices(4, indices, 2);
    // Both fields are set before SetUV, which writes vertices only when the main object is an own
    // quad.
    m_main = quad;
    m_owns_main = true;
    // Fills in the vertices before the bounds are computed. A new quad starts at uv 1, 1, so any
    // other uv has to be set after the shader.
    SetUV(1.0f, 1.0f);
    quad->ComputeLocalBounds(quad->m_bounds);
    quad->m_bounds.SetTransform(quad->m_world);
    quad->SetVisible(m_visible);
    if (m_draw_group) {
        m_draw_group->AddObject(quad);
        m_draw_group->MoveObjectToFront(quad);
    }
}

void GUIVisual::SetUV(float u, float v) {
    if (m_owns_main && m_main)
        WriteQuadVertices(u, v);
}

void GUIVisual::WriteQuadVertices(float u, float v) {
    if (!m_main->m_vertex_buffer || !m_main->m_vertex_buffer->m_buffer)
        return;
    VertexBuffer& buffer = *m_main->m_vertex_buffer->m_buffer;
    auto* vertices = static_cast<Vertex*>(buffer.Lock(0, 4));
    if (!vertices)
        return;
    // Each row is x, y, u, v. The corners run zigzag, so that the triples 0-1-2 and 1-2-3 cover
    // the unit square. With u = 2 and v = 1 the texture coordinate runs from 0 to 2 across the
    // quad.
    const float corners[4][4] = {{1, 0, u, 0}, {1, 1, u, v}, {0, 0, 0, 0}, {0, 1, 0, v}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
        vertices[i].z = 0.0f;
        vertices[i].u = corners[i][2];
        vertices[i].v = corners[i][3];
    }
    buffer.Unlock();
}

void GUIVisual::SetColor(const cColor& color) {
    m_color = color;
    if (m_main)
        m_main->m_colour = color;
    // Only objects attached at the time of the call are coloured.
    for (ModelInstance* object : m_objects)
        object->m_colour = color;
}

void GUIVisual::AddObject(ModelInstance* instance) {
    if (!instance)
        return;
    SetGUIInstanceFlags(instance);
    // The pointer is borrowed and used by later SetColor calls, so the instance has to be removed
    // before it is destroyed. Adding it twice lists it twice, and RemoveObject erases one entry
    // per call.
    m_objects.push_back(instance);
    if (m_draw_group)
        m_draw_group->AddObject(instance);
}

void GUIVisual::RemoveObject(ModelInstance* instance) {
    const auto found = std::find(m_objects.begin(), m_objects.end(), instance);
    if (found != m_objects.end())
        m_objects.erase(found);
    if (m_draw_group)
        m_draw_group->RemoveObject(instance);
}

ShaderHandle GUIVisual::FindShader(const std::string& name) {
    if (name.empty())
        return {};
    // No resource type describes shaders by name yet: a named shader is reported as missing.
    QV_LOG_ERROR("GUIVisual: shader %s not found", name.c_str());
    return {};
}

void GUIVisual::GetModelProperty(uintptr_t value) {
    ValueAt<std::string>(value) = m_model_name;
}

void GUIVisual::SetModelProperty(uintptr_t value) {
    SetModelName(ValueAt<std::string>(value));
}

void GUIVisual::SetShaderProperty(uintptr_t value) {
    SetShader(FindShader(ValueAt<std::string>(value)));
}

void GUIVisual::GetColorProperty(uintptr_t value) {
    ValueAt<cColor>(value) = m_color;
}

void GUIVisual::SetColorProperty(uintptr_t value) {
    SetColor(ValueAt<cColor>(value));
}

void GUIVisual::SetUVProperty(uintptr_t value) {
    const cVector2& uv = ValueAt<cVector2>(value);
    SetUV(uv.x, uv.y);
}

void PlaceModelInstance(ModelInstance* instance, const cMatrix4& matrix) {
    if (!instance)
        return;
    instance->m_world = matrix;
    // The bounds move along with the matrix, since hit tests such as the one in
    // GUIWindow::ProcessInput read them.
    instance->m_bounds.SetTransform(matrix);
}

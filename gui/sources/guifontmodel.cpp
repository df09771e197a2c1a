/*
 * Provides the model that text quads are written into. The index buffer is filled once with the
 * pattern for the largest text, so the amount drawn is set by the index count alone. Vertices are
 * changed between LockVertices and UnlockVertices.
 */
#include "gui/include/guifontmodel.h"

#include "engine/model/model.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guisystem.h"

#include <vector>

GUIFontModel::GUIFontModel(uint32_t extra_flags) {
    ModelHandle model(new Model(GUI_FONT_MODEL_FLAGS, "font_model", TEXT_MODEL_VERTICES, GUI_FONT_MODEL_INDICES));
    std::vector<uint16_t> indices(GUI_FONT_MODEL_INDICES);
    WriteQuadIndices(indices.data(), TEXT_MODEL_QUADS);
    if (model->m_index_buffer)
        model->m_index_buffer->SetIndices(GUI_FONT_MODEL_INDICES, indices.data(), 2);
    // Nothing is drawn until a text sets the count.
    model->m_index_count = 0;
    m_instance = new ModelInstance(model, GUISystem::GetCamera(), extra_flags);
}

GUIFontModel::~GUIFontModel() {
    delete m_instance;
}

// Reports 0 when there is no real vertex buffer behind the instance, so callers that size their
// writes by it write nothing.
uint32_t GUIFontModel::GetVertexCount() const {
    const Model* model = m_instance->m_model.Get();
    return model && m_instance->m_vertex_buffer && m_instance->m_vertex_buffer->m_buffer ? model->m_vertex_count : 0;
}

uint32_t GUIFontModel::GetIndexCount() const {
    const Model* model = m_instance->m_model.Get();
    return model ? model->m_index_count : 0;
}

void GUIFontModel::SetIndexCount(uint32_t count) {
    // The count is clamped to the size of the index buffer.
    if (Model* model = m_instance->m_model.Get())
        model->m_index_count = count < GUI_FONT_MODEL_INDICES ? count : GUI_FONT_MODEL_INDICES;
}

// Returns null without a buffer; a successful lock must be paired with UnlockVertices.
uint8_t* GUIFontModel::LockVertices() {
    if (!m_instance->m_vertex_buffer || !m_instance->m_vertex_buffer->m_buffer)
        return nullptr;
    return static_cast<uint8_t*>(m_instance->m_vertex_buffer->m_buffer->Lock(0, GetVertexCount()));
}

void GUIFontModel::UnlockVertices() {
    if (m_instance->m_vertex_buffer && m_instance->m_vertex_buffer->m_buffer)
        m_instance->m_vertex_buffer->m_buffer->Unlock();
}

void GUIFontModel::SetColor(const cColor& colour) {
    m_instance->m_colour = colour;
}

// The font resource is ignored, so the model keeps its own shader.
void GUIFontModel::SetFontShader(cGUIFontResource*) {}

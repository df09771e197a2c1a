// GUIFontModel: a widget's text model. It owns an instance of a procedural "font_model" (4096 vertices,
// two triangles per glyph quad, nothing drawn until a font fills it) seen with the GUI camera, and gives
// fonts its vertex buffer, index count, colour and shader binding.
#pragma once

#include "gui/include/guitextmodel.h"

#include <cstdint>

class ModelInstance;

// Model flags of a text model: static mesh, triangle list, buffer usage bit.
constexpr uint32_t GUI_FONT_MODEL_FLAGS = 0x100009;
constexpr uint32_t GUI_FONT_MODEL_INDICES = 6144;

class GUIFontModel : public GUITextModel {
public:
    // The model with its quad index pattern, index count 0, and its instance with the extra flags.
    explicit GUIFontModel(uint32_t extra_flags = 0);
    // Deletes the instance; whoever listed it (a visual, a draw group) must have let it go.
    ~GUIFontModel() override;
    GUIFontModel(const GUIFontModel&) = delete;
    GUIFontModel& operator=(const GUIFontModel&) = delete;

    uint32_t GetVertexCount() const override;
    uint32_t GetIndexCount() const override;
    void SetIndexCount(uint32_t count) override;
    uint8_t* LockVertices() override;
    void UnlockVertices() override;
    void SetColor(const cColor& colour) override;
    // Font resources carry no shader of their own yet: the instance keeps its binding.
    void SetFontShader(cGUIFontResource* font) override;

    ModelInstance* m_instance = nullptr; // owned
};

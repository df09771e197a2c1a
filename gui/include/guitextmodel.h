// GUITextModel: what a font writes a text into, the procedural text model of a widget seen as its vertex
// buffer, its index count, its colour and its shader binding. The index buffer is filled once with two
// triangles per quad, so a text of n quads draws with an index count of 6 n.
#pragma once

#include "engine/core/maths/color.h"

#include <cstdint>

class cGUIFontResource;

// Vertex layout of a text model: 36 bytes, the position (x, y, z) at byte 0 and the texture coordinate
// (u, v) at byte 28; the fields between them are the model's own.
constexpr uint32_t TEXT_VERTEX_SIZE = 36;
constexpr uint32_t TEXT_VERTEX_POSITION = 0;
constexpr uint32_t TEXT_VERTEX_UV = 28;
// A text model holds 4096 vertices, four per character: at most 1024 quads.
constexpr uint32_t TEXT_MODEL_VERTICES = 4096;
constexpr uint32_t TEXT_MODEL_QUADS = TEXT_MODEL_VERTICES / 4;

class GUITextModel {
public:
    virtual ~GUITextModel() = default;

    // The number of vertices the buffer holds.
    virtual uint32_t GetVertexCount() const = 0;
    // The number of indices drawn: six per quad written so far.
    virtual uint32_t GetIndexCount() const = 0;
    virtual void SetIndexCount(uint32_t count) = 0;
    // The vertex buffer, GetVertexCount() vertices of TEXT_VERTEX_SIZE bytes; null when it cannot be locked.
    virtual uint8_t* LockVertices() = 0;
    virtual void UnlockVertices() = 0;
    // The colour the text is drawn in.
    virtual void SetColor(const cColor& colour) = 0;
    // Binds a copy of the font's shader and restarts its animation; a null font binds none.
    virtual void SetFontShader(cGUIFontResource* font) = 0;
};

// Test fixture for the board puzzles: the puzzle fixture with elements named by their window alone, and
// rectangles moving by a fixed step per animation frame.
#pragma once

#include "puzzle_fixture.h"

// A rectangle from (x0, y0) to (x1, y1) at depth z in frames frames, frame k moved by k x step.
inline ModelListDescription MovingRectangle(float x0, float y0, float x1, float y1, uint32_t frames = 2,
                                            cVector3 step = cVector3(0, 0, 0), float z = 0.0f) {
    ModelListDescription m;
    m.flags = MODEL_MORPH | MODEL_TRIANGLE_LIST;
    m.frame_count = frames;
    m.indices = {0, 1, 2, 0, 2, 3};
    for (uint32_t k = 0; k < frames; ++k) {
        const cVector3 d(step.x * float(k), step.y * float(k), z + step.z * float(k));
        for (const auto& corner : {std::pair{x0, y0}, std::pair{x0, y1}, std::pair{x1, y1}, std::pair{x1, y0}})
            m.vertices.push_back(At(corner.first + d.x, corner.second + d.y, d.z));
        m.boxes.push_back({{x0 + d.x, y0 + d.y, d.z}, {x1 + d.x, y1 + d.y, d.z}});
    }
    return m;
}

class BoardTest : public PuzzleTest {
protected:
    // A window element without a model; attributes as XML text.
    void Element(const std::string& name, const std::string& attributes = "") {
        m_elements += "<window name=\"" + name + "\" " + attributes + "/>";
    }
    // A window element with a model of that rectangle and its animations (XML "state" elements).
    void Element(const std::string& name, const ModelListDescription& model, const std::string& states = "",
                 const std::string& attributes = "") {
        AddModel(name, model, states);
        m_elements += "<window name=\"" + name + "\" model=\"" + name + "\" " + attributes + "/>";
    }
};

// GUIValueCurve: a piecewise-linear curve of (position, value) keys. A window's "alpha" keys form one;
// evaluated at its model's animation position, it sets the window's colour to (1, 1, 1, value).
#pragma once

#include "engine/core/maths/color.h"

#include <vector>

class GUIWindow;

class GUIValueCurve {
public:
    struct Key {
        float position;
        float value;
    };

    explicit GUIValueCurve(GUIWindow* owner) : m_owner(owner) {}

    // Inserted after every key whose position is not greater, so equal positions keep insertion order.
    void AddKey(float position, float value);
    // The value at x: the first value below the first key, the last above the last key, linear between.
    // A curve without keys gives 1.
    float ValueAt(float x) const;
    // ValueAt(x); the colour (1, 1, 1, value) goes to the owner's SetColor. Returns the value.
    float Evaluate(float x);

    GUIWindow* m_owner;
    cColor m_color{1.0f, 1.0f, 1.0f, 1.0f}; // the colour last applied
    std::vector<Key> m_keys;                // ascending by position
};

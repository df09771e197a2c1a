/*
 * Keeps keys sorted by position and interpolates linearly between neighbours; evaluating also
 * paints the owning window, if there is one, white with the value as alpha.
 */
#include "gui/include/guivaluecurve.h"

#include "gui/include/guiwindow.h"

#include <algorithm>

void GUIValueCurve::AddKey(float position, float value) {
    // Inserting after equal positions keeps those keys in the order they were added.
    const auto after = std::upper_bound(m_keys.begin(), m_keys.end(), position,
                                        [](float p, const Key& key) { return p < key.position; });
    m_keys.insert(after, Key{position, value});
}

float GUIValueCurve::ValueAt(float x) const {
    if (m_keys.empty())
        return 1.0f;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const Key& key = m_keys[i];
        if (!(x <= key.position))
            continue;
        if (i == 0)
            return key.value;
        const Key& previous = m_keys[i - 1];
        const float span = key.position - previous.position;
        // Equal positions: the later key's value.
        const float t = span > 0.0f ? std::clamp((x - previous.position) / span, 0.0f, 1.0f) : 1.0f;
        // With keys (0, 1) and (10, 0), x = 4 gives t = 0.4 and the value 1 + 0.4 * (0 - 1) = 0.6.
        return previous.value + t * (key.value - previous.value);
    }
    return m_keys.back().value;
}

float GUIValueCurve::Evaluate(float x) {
    const float value = ValueAt(x);
    m_color = cColor(1.0f, 1.0f, 1.0f, value);
    if (m_owner)
        m_owner->SetColor(m_color.r, m_color.g, m_color.b, m_color.a);
    return value;
}

/*
 * Blends the colours of two frames and hands the result to the instance. Apply writes what the
 * last Evaluate computed, so Evaluate has to run first.
 */
#include "engine/model/colortrack.h"

#include "engine/model/modelinstance.h"

void ColorTrack::Evaluate() {
    uint32_t a, b;
    float t;
    if (StoredFrames(static_cast<uint32_t>(m_colors.size()), a, b, t))
        m_color = Lerp4(m_colors[a], m_colors[b], t);
}

void ColorTrack::Apply() {
    if (m_instance && !m_colors.empty())
        m_instance->m_colour = cColor(m_color.x, m_color.y, m_color.z, m_color.w);
}

AnimationTrack* ColorTrack::Clone(ModelInstance* instance) const {
    auto* copy = new ColorTrack(*this);
    copy->m_instance = instance;
    return copy;
}

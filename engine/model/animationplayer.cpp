/*
 * Moves a time, counted in frames, through the selected animation and splits it into two
 * neighbouring frames and a blend factor. SetAnimation copies the selected state's values and
 * resets the time, Advance moves and limits it, and MapToStoredFrames then turns the result into
 * stored indices.
 */
#include "engine/model/animationplayer.h"

#include "engine/core/timermanager.h"

#include <algorithm>
#include <cmath>

AnimationPlayer::AnimationPlayer(uint32_t frame_count, uint32_t base_frame)
    : m_frame_count(frame_count), m_base_frame(base_frame) {
    if (frame_count == 0)
        return;
    AddAnimation("def", {0.0f, 0, 0, frame_count - 1});
    SetAnimation("def");
}

void AnimationPlayer::AddAnimation(const std::string& name, const AnimationState& state) {
    m_animations.emplace(name, state);
}

void AnimationPlayer::SetAnimation(const std::string& name) {
    auto found = m_animations.find(name);
    if (found == m_animations.end())
        return;
    const AnimationState& state = found->second;
    m_name = name;
    // Frames 10 to 30 over 2 seconds give a rate of 10. Converting before subtracting makes a
    // backwards range negative instead of wrapping.
    m_rate = (static_cast<float>(state.last) - static_cast<float>(state.first)) / state.length;
    m_loop = state.loop;
    m_first = state.first;
    m_length = state.length;
    m_time = 0.0f;
}

void AnimationPlayer::Play() {
    m_playing = 1;
    m_advanced = 0;
}

void AnimationPlayer::Rewind() {
    m_playing = 0;
    if (m_forward) {
        m_time = 0.0f;
        return;
    }
    // This is normally last - first. A length of 0 makes it NaN, so the range itself is used
    // below.
    m_time = m_length * m_rate;
    if (!std::isfinite(m_time) || m_time < 0.0f) {
        const AnimationState& state = m_animations[m_name];
        m_time = state.last > state.first ? static_cast<float>(state.last - state.first) : 0.0f;
    }
}

void AnimationPlayer::Advance() {
    cTimerManager* timers = cTimerManager::Instance();
    Advance(timers ? timers->m_frame_time : 0.0f);
}

void AnimationPlayer::Advance(float frame_time) {
    // If no animation was selected, indexing adds a default state under the current name, which
    // counts as one frame.
    const AnimationState state = m_animations[m_name];
    m_advanced = 1;
    m_blend = 0.0f;
    m_frame_a = m_frame_b = 0;
    m_loop = state.loop;
    // Frames of the animation; a range given backwards counts as one frame.
    const double n = state.last >= state.first ? static_cast<double>(state.last) - state.first + 1.0 : 1.0;
    if (!std::isfinite(frame_time) || frame_time < 0.0f)
        frame_time = 0.0f;

    if (m_playing) {
        if (m_forward) {
            m_time += frame_time * m_rate;
        } else {
            m_time -= frame_time * m_rate;
            if (m_time < 0.0f) {
                if (m_loop) {
                    m_time = m_length * m_rate;
                } else {
                    m_time = 0.0f;
                    m_playing = 0;
                }
            }
        }
    }
    // No time is ever converted unless it is finite and within the animation.
    if (!std::isfinite(m_time))
        m_time = m_loop ? 0.0f : static_cast<float>(n);
    if (m_time < 0.0f)
        m_time = 0.0f;

    // Frames 0 to 20 give n = 21, so at time 20 playback stops and holds frame 20 with blend 0.
    if (!m_loop && m_time + 1.0 >= n) {
        m_frame_a = static_cast<uint32_t>(n - 1.0);
        m_frame_b = 0;
        m_time = static_cast<float>(n - 1.0);
        m_playing = 0;
    } else {
        // With n = 21, a looping time of 20.5 becomes 0.5: frames 0 and 1, blend 0.5.
        if (n > 1.0 && m_time >= n - 1.0)
            m_time = static_cast<float>(std::fmod(double{m_time}, n - 1.0));
        const double a = std::trunc(double{m_time});
        m_blend = static_cast<float>(m_time - a);
        m_frame_a = static_cast<uint32_t>(a < n ? a : std::fmod(a, n));
        m_frame_b = m_frame_a + 1.0 >= n ? 0 : m_frame_a + 1;
    }
    MapToStoredFrames();
}

void AnimationPlayer::MapToStoredFrames() {
    const uint32_t last_stored = m_frame_count ? m_frame_count - 1 : 0;
    for (uint32_t* frame : {&m_frame_a, &m_frame_b}) {
        // The sum is 64-bit so it can't wrap. With first frame 12 and base frame 10, frame 3 is
        // absolute 15 and stored frame 5.
        const uint64_t absolute = uint64_t{*frame} + m_first;
        if (absolute < m_base_frame) {
            *frame = 0;
            m_blend = 0.0f;
        } else {
            *frame = static_cast<uint32_t>(std::min<uint64_t>(absolute - m_base_frame, last_stored));
        }
    }
}

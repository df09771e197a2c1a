// AnimationPlayer: turns the named animations of an instance into the pair of stored frames and the
// blend factor its controllers use. Times count frames from the animation's first frame; a looping
// animation of n frames wraps with a period of n - 1, its last frame coinciding with its first; frames
// are absolute and map onto the stored frames from the model's base frame.
//
// Zero or negative lengths, infinite or NaN rates and frame times never reach an integer conversion:
// a non-finite time ends a non-looping animation at its last frame and puts a looping one at its first.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct AnimationState {
    float length = 0.0f; // seconds ("speed" in scene files)
    uint8_t loop = 0;
    uint32_t first = 0; // absolute frames, inclusive
    uint32_t last = 0;
};

class AnimationPlayer {
public:
    // With frames, the animation "def" over all of them (length 0, no loop) is added and selected.
    AnimationPlayer(uint32_t frame_count, uint32_t base_frame);
    AnimationPlayer(const AnimationPlayer&) = default;
    AnimationPlayer& operator=(const AnimationPlayer&) = default;
    virtual ~AnimationPlayer() = default;

    // Adds the state unless the name is there already (the old state stays).
    void AddAnimation(const std::string& name, const AnimationState& state);
    // The name becomes current: rate = (last - first) / length; time 0. A name that is not in the map
    // keeps the current animation.
    void SetAnimation(const std::string& name);
    void Play();
    // Stops; back to the start (forward) or the end (backward).
    void Rewind();
    // One frame's advance by the frame time of the timer manager.
    void Advance();
    void Advance(float frame_time);

    uint32_t m_frame_count;
    uint32_t m_base_frame;
    float m_rate = 0.0f; // stored frames per second
    float m_time = 0.0f; // frames from the animation's first frame
    float m_length = 0.0f;
    uint8_t m_forward = 1;
    uint8_t m_loop = 0;
    uint8_t m_playing = 0;
    uint8_t m_advanced = 0;
    std::map<std::string, AnimationState> m_animations;
    std::string m_name;
    uint32_t m_first = 0;
    uint32_t m_frame_a = 0;
    uint32_t m_frame_b = 0;
    float m_blend = 0.0f;

private:
    // Absolute frames onto stored frames: below the base frame is stored frame 0 with blend 0.
    void MapToStoredFrames();
};

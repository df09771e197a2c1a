// LocationState: the saved state of one location (its named values, the states of its scene objects, the
// script position and what was running), with ObjectState, the saved state of one scene object. A state
// nests through the states of its child locations.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cStream;

struct ObjectState {
    std::string m_name;
    bool m_enabled = false;
    bool m_visible = false;
    float m_fade = 0.0f;
    uint32_t m_state = 0; // 0 to 3

    static void Write(const ObjectState& object, cStream& out);
    static bool Read(cStream& in, ObjectState& object);
};

struct LocationState {
    // Saved states nest at most this deep in a file; a deeper one is refused.
    static constexpr int MAX_DEPTH = 8;

    std::string m_name;
    std::string m_folder;                            // a state belongs to a location by name and folder together
    std::map<std::string, std::string> m_values;     // the mini-games keep their results here
    std::map<std::string, LocationState> m_children; // child locations that were open, by name
    std::vector<ObjectState> m_objects;
    bool m_active = false;
    bool m_modal = false;
    uint32_t m_script_node = 0; // pre-order index of the script node where the script stood
    std::string m_open_child;
    std::string m_hint_dialog;
    std::string m_mini_game;
    std::string m_script_value;

    static void Write(const LocationState& state, cStream& out);
    static bool Read(cStream& in, LocationState& state);

private:
    static bool ReadNested(cStream& in, LocationState& state, int depth);
};

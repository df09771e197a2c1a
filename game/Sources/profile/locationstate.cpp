/*
 * Stores a location's saved state as a tree: a state writes its own texts and values, then its
 * child states under their names, then its objects and script position. Reading recurses through
 * ReadNested, which counts the levels, while the public Read just starts it at level 0. The
 * children sit in the middle of the record, so a child must be read completely before the parent's
 * remaining fields can be.
 */
#include "game/Sources/profile/locationstate.h"

#include "engine/core/files/serialize.h"
#include "game/Sources/profile/playerfile.h"

namespace {

// The smallest encoding of a child: its key and a location state of empty texts and lists.
constexpr uint32_t MIN_CHILD_SIZE = 4 + 42;

} // namespace

void ObjectState::Write(const ObjectState& object, cStream& out) {
    WriteString(object.m_name, out);
    WriteFlag(object.m_enabled, out);
    WriteFlag(object.m_visible, out);
    WriteF32(object.m_fade, out);
    WriteU32(object.m_state, out);
}

bool ObjectState::Read(cStream& in, ObjectState& object) {
    return ReadString(object.m_name, in) && ReadFlag(object.m_enabled, in) && ReadFlag(object.m_visible, in) &&
           ReadF32(object.m_fade, in) && ReadU32(object.m_state, in);
}

void LocationState::Write(const LocationState& state, cStream& out) {
    WriteString(state.m_name, out);
    WriteString(state.m_folder, out);
    WriteStringMap(state.m_values, out);
    WriteLocationStateMap(state.m_children, out);
    WriteFlagEntryVector(state.m_objects, out);
    WriteU32(state.m_script_node, out);
    WriteString(state.m_open_child, out);
    WriteString(state.m_hint_dialog, out);
    WriteString(state.m_mini_game, out);
    WriteString(state.m_script_value, out);
    WriteFlag(state.m_active, out);
    WriteFlag(state.m_modal, out);
}

bool LocationState::Read(cStream& in, LocationState& state) {
    return ReadNested(in, state, 0);
}

bool LocationState::ReadNested(cStream& in, LocationState& state, int depth) {
    // The depth comes from the file, so it is limited before recursing, or a damaged file could
    // exhaust the call stack. Levels 0 to 7 are read and a state at level 8 fails the whole read.
    if (depth >= MAX_DEPTH)
        return false;
    // MIN_CHILD_SIZE is 46: 4 for an empty key, then ten texts, lists and numbers of 4 bytes each
    // and two flags of 1 byte. It has to follow changes to Write.
    uint32_t child_count = 0;
    if (!ReadString(state.m_name, in) || !ReadString(state.m_folder, in) || !ReadStringMap(state.m_values, in) ||
        !ReadCount(child_count, MIN_CHILD_SIZE, in))
        return false;
    // The lists and texts of a reused state are read anew, but children are added one by one, so
    // old ones must go first.
    state.m_children.clear();
    for (uint32_t i = 0; i < child_count; ++i) {
        std::string key;
        LocationState child;
        if (!ReadString(key, in) || !ReadNested(in, child, depth + 1))
            return false;
        // With a repeated key the first child stays, as emplace does not replace. The second has
        // still been read, so the stream stands at the right place.
        state.m_children.emplace(std::move(key), std::move(child));
    }
    return ReadFlagEntryVector(state.m_objects, in) && ReadU32(state.m_script_node, in) &&
           ReadString(state.m_open_child, in) && ReadString(state.m_hint_dialog, in) &&
           ReadString(state.m_mini_game, in) && ReadString(state.m_script_value, in) && ReadFlag(state.m_active, in) &&
           ReadFlag(state.m_modal, in);
}

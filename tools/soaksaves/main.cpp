// soak_saves: writes a player whose saved game stands in a level, for the soak to continue from.
//   soak_saves <user folder> <name> <level> [+object | -object]...
// The player joins the user folder's list of players (the first one written becomes current) with a
// game in the level: the map and the lens found, two hints, the first comics page in the journal and no
// tutorial step left to show. Objects named with + are enabled and shown in the level's saved state,
// those with - disabled and hidden; with any of them the level continues from that state instead of
// beginning.
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char USAGE[] = "usage: soak_saves <user folder> <name> <level> [+object | -object]...\n";

std::string ProgramPath(std::string path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("%s", USAGE);
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "%s", USAGE);
        return 2;
    }
    const std::string name8 = argv[2];
    const std::u16string name(name8.begin(), name8.end());
    const std::string level = argv[3];
    GameProfileFormat format(ProgramPath(argv[1]));
    ProfileList list(&format);
    PlayerProfile* profile = list.FindProfile(name);
    if (!profile)
        profile = list.AddProfile(name);
    if (!profile) {
        std::fprintf(stderr, "soak_saves: the player %s cannot be added\n", argv[2]);
        return 1;
    }
    const bool first = list.m_current == nullptr;
    profile->ResetForNewGame();
    GameProgress& progress = profile->m_progress;
    progress.m_map_found = true;
    progress.m_get_hint_found = true;
    progress.m_comics_pages = {0};
    progress.m_tutorial.fill(false);
    profile->m_new_game_progress = progress;
    profile->m_current_location = level;
    if (argc > 4) {
        LocationState state;
        state.m_name = level;
        state.m_folder = level;
        state.m_active = true;
        for (int i = 4; i < argc; ++i) {
            const bool shown = argv[i][0] == '+';
            if (!shown && argv[i][0] != '-') {
                std::fprintf(stderr, "%s", USAGE);
                return 2;
            }
            ObjectState object;
            object.m_name = argv[i] + 1;
            object.m_enabled = shown;
            object.m_visible = shown;
            object.m_fade = shown ? 1.0f : 0.0f;
            object.m_state = shown ? 2 : 0; // shown or hidden
            state.m_objects.push_back(object);
        }
        profile->m_locations.push_back(state);
    }
    if (!profile->Save()) {
        std::fprintf(stderr, "soak_saves: the saved game of %s could not be written\n", argv[2]);
        return 1;
    }
    if (first && !list.SetCurrentProfile(name)) {
        std::fprintf(stderr, "soak_saves: %s could not be made the current player\n", argv[2]);
        return 1;
    }
    return 0;
}

/*
 * Keeps a player's saved game in memory and connects it to the profile file through the Write and
 * Read that the base class calls after the header. Activate loads or creates the file and makes
 * the profile the one that GetCurrentPlayerProfile hands out. From then on the location values and
 * items are changed in memory only, and reach the disk with the next Save. The location value
 * methods all go through FindLocationState, so they depend on m_current_location naming a state in
 * m_locations.
 */
#include "game/Sources/profile/playerprofile.h"

#include "engine/core/files/serialize.h"
#include "engine/core/log/config.h"
#include "engine/core/textconv.h"
#include "game/Sources/profile/playerfile.h"
#include "gui/sources/application.h"
#include "platform/window/window.h"

#include <algorithm>

namespace {

// Not owned. Deactivate leaves it alone, so it keeps pointing at the last activated profile until
// another is activated or SetCurrentPlayerProfile changes it; a profile must not be destroyed
// while it is still set here.
PlayerProfile* g_current_profile = nullptr;

// The smallest encoding of a location state: empty texts and lists, two flags.
constexpr uint32_t MIN_LOCATION_STATE_SIZE = 42;

// The profile name that turns cheat mode on: a configuration key, the built-in code when it is not set.
std::u16string CheatProfileName() {
    cConfig* config = cConfig::Instance();
    // Looks for the key itself, so a key set to an empty text is not replaced by the default;
    // Activate then leaves cheat mode off.
    if (config && config->m_keys.count(CHEAT_PROFILE_KEY))
        return Utf8ToWide(config->Get(CHEAT_PROFILE_KEY));
    return Utf8ToWide(CHEAT_PROFILE_DEFAULT);
}

void SetWindowTitle(bool cheat_mode) {
    cApplication* application = cApplication::Instance();
    // Without a window there is nothing to title, and activation goes on.
    if (!application || !application->m_hwnd)
        return;
    cConfig* config = cConfig::Instance();
    const std::string title = cheat_mode ? CHEAT_MODE_TITLE : (config ? config->Get("application_name") : "");
    SetWindowTextA(application->m_hwnd, title.c_str());
}

} // namespace

PlayerProfile* GetCurrentPlayerProfile() {
    return g_current_profile;
}

void SetCurrentPlayerProfile(PlayerProfile* profile) {
    g_current_profile = profile;
}

// The profile becomes current even when nothing could be loaded or stored; the result only tells
// the caller that the game is not on disk.
bool PlayerProfile::Activate() {
    const bool stored = LoadOrCreate();
    const std::u16string cheat_name = CheatProfileName();
    // The test for an empty cheat name keeps a profile without a name from matching it.
    m_cheat_mode = !cheat_name.empty() && m_name == cheat_name;
    SetWindowTitle(m_cheat_mode);
    g_current_profile = this;
    return stored;
}

bool PlayerProfile::IsCurrent() const {
    return g_current_profile == this;
}

void PlayerProfile::Write(cStream& out) {
    GameProgress::Write(m_progress, out);
    GameProgress::Write(m_new_game_progress, out);
    WriteLocationStateVector(m_locations, out);
    WriteString(m_current_location, out);
}

// Everything is read into locals and moved over only after the last field succeeded. This matters
// because LoadOrCreate answers a damaged file by saving what the members hold, which must not be a
// half-read game.
bool PlayerProfile::Read(cStream& in) {
    GameProgress progress;
    GameProgress new_game_progress;
    std::vector<LocationState> locations;
    std::string current_location;
    // The minimum size has to follow LocationState::Write: one more u32 there would raise 42 to
    // 46.
    if (!GameProgress::Read(in, progress) || !GameProgress::Read(in, new_game_progress) ||
        !ReadRecordVector(locations, MIN_LOCATION_STATE_SIZE, in) || !ReadString(current_location, in))
        return false;
    m_progress = std::move(progress);
    m_new_game_progress = std::move(new_game_progress);
    m_locations = std::move(locations);
    m_current_location = std::move(current_location);
    return true;
}

void PlayerProfile::ResetForNewGame() {
    GameProgress& p = m_progress;
    p.m_map_found = false;
    p.m_get_hint_found = false;
    p.m_pictures_done.clear();
    p.m_reserved[0] = 0;
    p.m_picture_pieces.clear();
    p.m_picture_sizes.clear();
    p.m_items.clear();
    p.m_comics_pages.clear();
    p.m_reserved[1] = 0;
    p.m_hints = 2;
    p.m_amulet = false;
    p.m_medallion_full = false;
    p.m_medallion_half = false;
    p.m_visited_places.clear();
    // True means still to be shown, so a new game starts with the six tutorial steps ahead.
    p.m_tutorial.fill(true);
    p.m_aims.clear();
    p.m_petition = 0;
    p.m_scheme = 0;
    m_locations.clear();
    m_current_location.clear();
    // Must stay last, so that the copy takes the cleared values and not those of the game before.
    m_new_game_progress = m_progress;
}

// The pointer leads into m_locations and is good only until that vector changes.
LocationState* PlayerProfile::FindLocationState() {
    const auto found = std::find_if(m_locations.begin(), m_locations.end(),
                                    [&](const LocationState& state) { return state.m_name == m_current_location; });
    return found != m_locations.end() ? &*found : nullptr;
}

// The fallback serves both a missing state and a missing key; a value stored as an empty text is
// returned as it is.
std::string PlayerProfile::GetLocationValue(const std::string& key, const std::string& fallback) {
    const LocationState* state = FindLocationState();
    if (!state)
        return fallback;
    const auto found = state->m_values.find(key);
    return found != state->m_values.end() ? found->second : fallback;
}

void PlayerProfile::SetLocationValue(const std::string& key, const std::string& value) {
    if (LocationState* state = FindLocationState())
        state->m_values[key] = value;
}

void PlayerProfile::AddItem(const std::string& name, int32_t count) {
    std::vector<ItemCount>& items = m_progress.m_items;
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const ItemCount& item) { return item.m_name == name; });
    // A held item keeps its place in the list and only its count grows: 3 held and 2 added give 5.
    // A new item goes to the end.
    if (found != items.end())
        found->m_count = AddToCount(found->m_count, count);
    else
        items.push_back({name, count});
}

void PlayerProfile::RemoveItem(const std::string& name, int32_t count) {
    std::vector<ItemCount>& items = m_progress.m_items;
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const ItemCount& item) { return item.m_name == name; });
    if (found == items.end())
        return;
    // The count is widened before the minus sign, since negating the lowest 32-bit value would
    // overflow. 3 held less 3 gives 0 and erases the entry, while 1 held less 3 leaves an entry of
    // -2.
    found->m_count = AddToCount(found->m_count, -int64_t{count});
    if (found->m_count == 0)
        items.erase(found);
}

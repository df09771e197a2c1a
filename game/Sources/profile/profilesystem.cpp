/*
 * Holds the one registered ProfileSystem and rebuilds the scores, then the profile list, on each
 * Init.
 */
#include "game/Sources/profile/profilesystem.h"

namespace {
ProfileSystem* g_profile_system = nullptr;
}

ProfileSystem* ProfileSystem::Instance() {
    return GetSingleton(g_profile_system);
}
ProfileSystem* ProfileSystem::CreateInstance() {
    return CreateSingleton(g_profile_system);
}

ProfileSystem::ProfileSystem() = default;

ProfileSystem::~ProfileSystem() {
    m_profile_list.reset();
    m_top_scores.reset();
    m_format.reset();
    if (g_profile_system == this)
        g_profile_system = nullptr;
}

void ProfileSystem::Init(ProfileFormat* format) {
    // The old list and scores go before the old format they point to.
    std::unique_ptr<ProfileFormat> old_format;
    // Resetting to the pointer already held would delete the format in use, so the same format
    // again only reloads the scores and the list.
    if (format != m_format.get()) {
        old_format = std::move(m_format);
        m_format.reset(format);
    }
    m_profile_list.reset();
    m_top_scores.reset(new TopScores(format));
    m_profile_list.reset(new ProfileList(format));
}

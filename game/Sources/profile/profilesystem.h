// ProfileSystem: the singleton that keeps the players' profiles and the top-score table. The game flow
// creates it at start-up and hands it a profile format on the user data folder; from then on it owns the
// format, the TopScores and the ProfileList.
#pragma once

#include "engine/core/singleton.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/topscores.h"

#include <memory>

class ProfileSystem : public cSingletonBase {
public:
    static ProfileSystem* Instance();
    static ProfileSystem* CreateInstance();

    ProfileSystem();
    ~ProfileSystem() override;

    // Takes the format (a different one held before is destroyed), then reads the top scores and the
    // profile list on it, replacing the ones held before.
    void Init(ProfileFormat* format);

    ProfileFormat* GetFormat() const { return m_format.get(); }
    TopScores* GetTopScores() const { return m_top_scores.get(); }
    ProfileList* GetProfileList() const { return m_profile_list.get(); }

private:
    // Destroyed in reverse order: the list, the scores, then the format they use.
    std::unique_ptr<ProfileFormat> m_format;
    std::unique_ptr<TopScores> m_top_scores;
    std::unique_ptr<ProfileList> m_profile_list;
};

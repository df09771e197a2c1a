/*
 * Takes the profile system through three starts and a shutdown, with the format object's folder
 * deciding which files each start sees. Each Init replaces the format, profile list and scores
 * held by the singleton. Ann can therefore come back in the third start only from files already
 * written under the first folder.
 */
#include "game/Sources/profile/profilesystem.h"

#include "game/Sources/profile/player_files_fixture.h"
#include "game/Sources/profile/playerprofile.h"

#include <gtest/gtest.h>

using namespace fields;

using ProfileSystemTest = PlayerFilesTest;

TEST_F(ProfileSystemTest, InitReadsScoresAndProfilesAndActivatesTheCurrentOne) {
    ProfileSystem* system = ProfileSystem::Instance();
    system->Init(new GameProfileFormat(Root()));
    EXPECT_EQ(Read("usersdata/profiles.pmf").size(), 17u);
    EXPECT_EQ(Read("usersdata/topscores.hsf").size(), 29u);
    ASSERT_NE(system->GetProfileList(), nullptr);
    ASSERT_NE(system->GetProfileList()->AddProfile(u"Ann"), nullptr);
    ASSERT_TRUE(system->GetProfileList()->SetCurrentProfile(u"Ann"));

    // The next start: a new format on another folder replaces everything held.
    const std::string other = m_dir.Program("other");
    system->Init(new GameProfileFormat(other));
    EXPECT_EQ(system->GetFormat()->m_root, other);
    EXPECT_TRUE(system->GetProfileList()->m_profiles.empty());
    EXPECT_EQ(GetCurrentPlayerProfile(), nullptr);

    system->Init(new GameProfileFormat(Root()));
    EXPECT_EQ(system->GetProfileList()->m_current->m_name, u"Ann");
    EXPECT_EQ(GetCurrentPlayerProfile(), system->GetProfileList()->m_current);
    EXPECT_EQ(system->GetTopScores()->m_entries.size(), 1u);

    // Destruction writes nothing and leaves no current profile behind.
    const std::string list = Read("usersdata/profiles.pmf");
    // The pointer in system must not be used after this call, so the remaining checks go through
    // the free function and the file. The singleton list is set up again before that function
    // runs.
    DestroyAllSingletons();
    InitSingletonList();
    EXPECT_EQ(GetCurrentPlayerProfile(), nullptr);
    EXPECT_EQ(Read("usersdata/profiles.pmf"), list);
}

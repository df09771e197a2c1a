#include "game/Sources/flow/gameflow.h"

#include "engine/core/log/config.h"
#include "game/Sources/flow/gamelogic.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/Sources/screen/windowstate.h"
#include "game/Sources/texts/characterdatabase.h"
#include "game/menus/gamemainmenu.h"
#include "gui/sources/resources/scene_fixture.h"
#include "tools/scriptc/scriptcompiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GameFlowTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LocationResource::RegisterType();
        cConfig::Instance()->Set("engine_directory", ProgramPath(m_scratch.System("user")));
    }
    void WriteFirstLevel() {
        WriteFile("data/levels/stage.xml", "<stage><location name=\"hall\"/></stage>");
        std::string cnf;
        std::string listing;
        std::vector<std::string> errors;
        ASSERT_TRUE(scriptc::CompileScript("onload\n    enable door\n", cnf, listing, errors));
        WriteFile("data/levels/hall/hall.cnf", cnf);
    }
};

TEST_F(GameFlowTest, StartsOnTheMenuAndTheFadeOpensTheFirstLevel) {
    WriteFirstLevel();
    m_manager->AddGroup("data");
    testing::internal::CaptureStderr();
    GameFlow* game = GameFlow::CreateInstance();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(log.find("Resource:splash"), std::string::npos) << log; // the splash textures are optional
    GUIWindowManager* windows = GUIWindowManager::Instance();
    GUIWindow* user = windows->GetWindow("user");
    for (const char* name : {"game_logic", "game_panel", "hint_window"}) {
        GUIWindow* window = windows->GetWindow(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->m_parent, user) << name;
    }
    // The menu is the first screen, with the logo over it.
    EXPECT_EQ(game->m_state, game->m_menu_state.get());
    EXPECT_NE(dynamic_cast<GameMainMenu*>(game->m_menu_state->m_window), nullptr);
    EXPECT_TRUE(game->m_menu_state->m_window->m_shown);
    ASSERT_NE(user->FindChild("logo_window"), nullptr);
    EXPECT_EQ(game->m_game_logic, nullptr);

    ProfileList* profiles = ProfileSystem::Instance()->GetProfileList();
    ASSERT_NE(profiles->AddProfile(u"Ann"), nullptr);
    ASSERT_TRUE(profiles->SetCurrentProfile(u"Ann"));
    // The new game waits for the "loading" cover, which goes once the game screen is current.
    game->OnNewGame(0);
    EXPECT_EQ(game->m_game_logic, nullptr);
    ASSERT_NE(user->FindChild("loading"), nullptr);
    for (int i = 0; i < 10 && user->FindChild("loading"); ++i)
        user->Update();
    EXPECT_EQ(user->FindChild("loading"), nullptr);
    ASSERT_NE(game->m_game_logic, nullptr);
    EXPECT_EQ(game->m_state, game->m_game_logic.get());
    EXPECT_FALSE(game->m_menu_state->m_window->m_shown);
    game->Update(0.0f); // the level loads
    game->Update(0.0f); // and is entered
    ASSERT_NE(game->m_game_logic->m_location, nullptr);
    EXPECT_EQ(game->m_game_logic->m_location->GetName(), "hall");
    EXPECT_TRUE(game->m_game_logic->m_location->IsActive());
    EXPECT_EQ(GetCurrentPlayerProfile()->m_current_location, "hall");

    // Back to the menu and into the game again: the same game logic serves and resumes the level.
    GameLogic* play = game->m_game_logic.get();
    game->SetState(game->m_menu_state.get());
    EXPECT_EQ(play->m_location, nullptr);
    game->StartGameLogic(0);
    EXPECT_EQ(game->m_game_logic.get(), play);
    EXPECT_EQ(game->m_state, play);
    game->Update(0.0f);
    EXPECT_NE(play->m_location, nullptr);

    game->SaveGame();
    ASSERT_NE(GetCurrentPlayerProfile()->m_locations.size(), 0u);
    EXPECT_EQ(GetCurrentPlayerProfile()->m_locations.front().m_name, "hall");
}

// The level is built while the menu still shows, in the cover's last darkening frames, and the covered
// screen enters that very location; a new game's profile is made ready once.
TEST_F(GameFlowTest, TheLevelIsBuiltBeforeTheSwitchAndTheSwitchEntersIt) {
    WriteFirstLevel();
    m_manager->AddGroup("data");
    GameFlow* game = GameFlow::CreateInstance();
    ProfileList* profiles = ProfileSystem::Instance()->GetProfileList();
    ASSERT_NE(profiles->AddProfile(u"Ann"), nullptr);
    ASSERT_TRUE(profiles->SetCurrentProfile(u"Ann"));
    GetCurrentPlayerProfile()->m_progress.m_hints = 7;
    GUIWindow* user = GUIWindowManager::Instance()->GetWindow("user");

    testing::internal::CaptureStderr();
    game->OnNewGame(0);
    // Without a cover form the fade in has no time left at its first check.
    for (int i = 0; i < 10 && !game->m_game_logic; ++i)
        user->Update();
    ASSERT_NE(game->m_game_logic, nullptr);
    GameLogic* play = game->m_game_logic.get();
    ASSERT_NE(play->m_location, nullptr);
    const Location* built = play->m_location.get();
    EXPECT_FALSE(built->IsActive());
    EXPECT_EQ(game->m_state, game->m_menu_state.get());
    EXPECT_TRUE(game->m_menu_state->m_window->m_shown);
    EXPECT_EQ(GetCurrentPlayerProfile()->m_current_location, "hall");
    EXPECT_EQ(GetCurrentPlayerProfile()->m_progress.m_hints, 2) << "the new game's profile";
    GetCurrentPlayerProfile()->m_progress.m_hints = 5;

    for (int i = 0; i < 10 && user->FindChild("loading"); ++i)
        user->Update();
    EXPECT_EQ(game->m_state, play);
    game->Update(0.0f);
    game->Update(0.0f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(play->m_location.get(), built);
    EXPECT_TRUE(built->IsActive());
    EXPECT_EQ(GetCurrentPlayerProfile()->m_progress.m_hints, 5) << "reset twice";
    const std::string loaded = "Location loaded: hall\\hall";
    const size_t first = log.find(loaded);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(loaded, first + 1), std::string::npos) << "built twice: " << log;

    // Back to the menu and a new game again: the same game logic builds the profile's level anew.
    game->SetState(game->m_menu_state.get());
    EXPECT_EQ(play->m_location, nullptr);
    game->PrepareGameLogic(0);
    ASSERT_NE(play->m_location, nullptr);
    EXPECT_EQ(game->m_state, game->m_menu_state.get());
    game->PrepareGameLogic(0); // a second call builds nothing more
    const Location* again = play->m_location.get();
    game->StartGameLogic(0);
    game->Update(0.0f);
    EXPECT_EQ(play->m_location.get(), again);
    // While the game screen is current, nothing is prepared over the running level.
    game->PrepareGameLogic(0);
    EXPECT_EQ(play->m_location.get(), again);
}

TEST_F(GameFlowTest, WithoutLevelsTheGameGoesBackToTheMenuAndSavingWithoutAProfileDoesNothing) {
    m_manager->AddGroup("data");
    GameFlow* game = GameFlow::CreateInstance();
    ASSERT_NE(game, nullptr);
    game->PrepareGameLogic(0); // nothing to build
    ASSERT_NE(game->m_game_logic, nullptr);
    EXPECT_EQ(game->m_game_logic->m_location, nullptr);
    game->StartGameLogic(0);
    game->Update(0.0f);
    EXPECT_EQ(game->m_game_logic->m_location, nullptr);
    EXPECT_EQ(game->m_state, game->m_menu_state.get());
    SetCurrentPlayerProfile(nullptr);
    game->SaveGame();
}

TEST_F(GameFlowTest, TheCharacterDatabaseIsMadeOnlyWhenMissing) {
    WriteFile("data/game_data/characters.xml", "<characters><character name=\"cat\"/></characters>");
    m_manager->AddGroup("data");
    // A database that exists is kept, even an empty one, and no second one is made.
    CharacterDatabase* existing = CharacterDatabase::Instance();
    ASSERT_NE(existing, nullptr);
    ASSERT_NE(GameFlow::CreateInstance(), nullptr);
    EXPECT_EQ(CharacterDatabase::Existing(), existing);
    EXPECT_TRUE(existing->m_characters.empty());
}

TEST(GameFlowLogo, TheFormFollowsTheSplashFolderAndTextures) {
    const struct {
        bool folder, splash1, splash2;
        const char* form;
    } cases[] = {{false, false, false, "logo_window"},        {false, true, false, "logo_window_main_1"},
                 {false, false, true, "logo_window_main_2"},  {false, true, true, "logo_window_main"},
                 {true, false, false, "logo_window_splash"},  {true, true, false, "logo_window_portal_1"},
                 {true, false, true, "logo_window_portal_2"}, {true, true, true, "logo_window_portal"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameFlow::ChooseLogoForm(c.folder, c.splash1, c.splash2),
                  std::string("gui\\windows\\logo_window\\") + c.form);
}

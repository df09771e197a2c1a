// The sample game's mini-games, built from the sample data beside the program: each one's form holds every
// element its game asks for, so that it starts; the food machine's bat has its range.
#include "engine/core/fileutil.h"
#include "engine/core/resourcemanager.h"
#include "engine/sound/soundresource.h"
#include "game/minigames/minigamefactory.h"
#include "game/minigames/puzzles/minigamefoodmachine.h"
#include "gui/sources/gui_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

class SampleMiniGamesTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        PushCurrentDir(ProgramPath(QV_BIN_DIR));
        cSoundResource::RegisterType();
        for (const char* group : {"data", "localization", "fsdata"})
            cResourceManager::Instance()->AddGroup(group);
    }
    void TearDown() override {
        PopCurrentDir();
        GUITest::TearDown();
    }
};

TEST_F(SampleMiniGamesTest, EveryGameStartsFromItsForm) {
    for (const char* key : {"phone", "cashregister", "clock", "circles", "foodmachine", "switches", "notebook_chief"}) {
        MiniGame* game = CreateMiniGame(key, user);
        EXPECT_FALSE(game->m_incomplete) << key;
        EXPECT_FALSE(game->m_children.empty()) << key;
        game->Show();
        EXPECT_EQ(game->GetResult(), "wait") << key;
        game->Finish("close");
        delete game;
    }
}

TEST_F(SampleMiniGamesTest, TheFoodMachineBatHasItsRange) {
    auto* machine = static_cast<MiniGameFoodMachine*>(CreateMiniGame("foodmachine", user));
    EXPECT_EQ(machine->m_bat_range_end - machine->m_bat_range_start, 600.0f);
    delete machine;
}

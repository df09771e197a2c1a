// The sample game's mini-game forms and data as the content target built them: every puzzle finds all its
// elements and starts, the food machine's bat has its range and a bat kept under the coins wins the game at
// short and long frames, the round puzzle's chips lie on their homes in the form, the rays board is solved
// by clicks through its form, the letter and the notebook page break their texts in both languages into
// lines that fit, every puzzle with a fixed answer has that answer in a text the player reads, in both
// languages, and every puzzle tells its rule in both languages, as the hero's phrases when it opens or
// written on it.
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "game/minigames/minigamefactory.h"
#include "game/minigames/puzzles/minigamebreakwindow.h"
#include "game/minigames/puzzles/minigamecashregister.h"
#include "game/minigames/puzzles/minigameclock.h"
#include "game/minigames/puzzles/minigamefoodmachine.h"
#include "game/minigames/puzzles/minigamegetthroughrays.h"
#include "game/minigames/puzzles/minigamephone.h"
#include "game/minigames/puzzles/minigameroundpuzzle.h"
#include "game/minigames/puzzles/minigamesignalling.h"
#include "game/minigames/puzzles/puzzlesupport.h"
#include "gui/include/guifonttable.h"
#include "gui/include/guistatic.h"
#include "gui/include/guitextresource.h"
#include "sample_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

class SampleMiniGamesTest : public SampleGameTest {
protected:
    // Every text of a language: the windows' table, and the phrases, tooltips and item names of the
    // locations.
    std::vector<std::string> TextsOf(const std::string& language) {
        std::vector<std::string> texts;
        cGUITextResource* table = cResourceManager::Instance()->GetText(language);
        EXPECT_NE(table, nullptr) << language;
        if (table)
            for (const auto& [id, text] : table->m_texts)
                texts.push_back(Utf8FromWide(text));
        ReleaseResource(table);
        cXmlResource* locations = cResourceManager::Instance()->GetXml("levels\\text\\" + language + "\\locations");
        EXPECT_NE(locations, nullptr) << language;
        std::vector<const cXmlNode*> pending;
        if (locations)
            pending.push_back(&locations->m_document.GetRoot());
        while (!pending.empty()) {
            const cXmlNode* node = pending.back();
            pending.pop_back();
            const std::string text = GetXmlAttribute(node, "text", "");
            if (!text.empty())
                texts.push_back(text);
            for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext())
                pending.push_back(child);
        }
        return texts;
    }
};

std::string DigitsOf(const std::string& text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

TEST_F(SampleMiniGamesTest, EveryFixedAnswerStandsInAClue) {
    auto* phone = static_cast<MiniGamePhone*>(CreateMiniGame("phone", user));
    auto* till = static_cast<MiniGameCashRegister*>(CreateMiniGame("cashregister", user));
    const struct {
        const char* puzzle;
        std::string answer; // the digits a clue holds, whatever stands between them
        std::string time;   // or the time it gives
    } answers[] = {{"phone", std::to_string(phone->m_number), ""},
                   {"cashregister", std::to_string(till->m_number), ""},
                   {"clock", "", "7:00"}};
    delete phone;
    delete till;
    for (const char* language : {"en", "ru"}) {
        const std::vector<std::string> texts = TextsOf(language);
        for (const auto& answer : answers)
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const std::string& text) {
                                        return answer.time.empty()
                                                   ? DigitsOf(text).find(answer.answer) != std::string::npos
                                                   : text.find(answer.time) != std::string::npos;
                                    }))
                << language << " " << answer.puzzle;
    }
}

// The phrases the hero speaks as the puzzle opens: the texts of the hint "mini_game_" + key of the first
// location in a language's location texts (empty when there is none).
std::vector<std::string> OpeningPhrases(const std::string& language, const std::string& key) {
    std::vector<std::string> phrases;
    cXmlResource* locations = cResourceManager::Instance()->GetXml("levels\\text\\" + language + "\\locations");
    if (!locations)
        return phrases;
    for (const cXmlNode* location = locations->m_document.GetRoot().GetFirstChild(); location;
         location = location->GetNext())
        if (GetXmlAttribute(location, "name", "") == "location_1")
            for (const cXmlNode* hint = location->GetFirstChild(); hint; hint = hint->GetNext())
                if (GetXmlAttribute(hint, "name", "") == "mini_game_" + key)
                    for (const cXmlNode* phrase = hint->GetFirstChild(); phrase; phrase = phrase->GetNext())
                        if (const std::string text = GetXmlAttribute(phrase, "text", ""); !text.empty())
                            phrases.push_back(text);
    ReleaseResource(locations);
    return phrases;
}

TEST_F(SampleMiniGamesTest, EveryPuzzleTellsItsRuleInBothLanguages) {
    // Each puzzle of the sample: the hero's phrases as it opens, or a rule written on the puzzle itself (a
    // static of its form with the text of that id).
    const struct {
        const char* key;
        const char* element = nullptr;
        const char* text_id = nullptr;
    } puzzles[] = {{"phone"},
                   {"clock"},
                   {"circles"},
                   {"get_through_rays"},
                   {"switches"},
                   {"musicbox"},
                   {"collect_details"},
                   {"notebook_chief"},
                   {"cashregister"},
                   {"slingshot"},
                   {"break_window"},
                   {"lock"},
                   {"remember_pictures"},
                   {"safe", "rule", "safe_rule"},
                   {"foodmachine"},
                   {"signalling"},
                   {"round_puzzle"},
                   {"gridlock"}};
    ASSERT_EQ(std::size(puzzles), 18u);
    LoadFont(4, "fonts\\dejavu_sans_18");
    for (const auto& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.key);
        for (const char* language : {"en", "ru"}) {
            SCOPED_TRACE(language);
            if (!puzzle.text_id) {
                EXPECT_FALSE(OpeningPhrases(language, puzzle.key).empty());
                continue;
            }
            // The written rule stands on its line of the puzzle, whole.
            cGUITextResource* table = cResourceManager::Instance()->GetText(language);
            ASSERT_NE(table, nullptr);
            const auto found = table->m_texts.find(puzzle.text_id);
            ASSERT_TRUE(found != table->m_texts.end() && !found->second.empty());
            MiniGame* game = CreateMiniGame(puzzle.key, user);
            auto* line = dynamic_cast<GUIStatic*>(game->FindChild(puzzle.element));
            ASSERT_NE(line, nullptr);
            const cSharedPtr<GUIFont> font = gui->m_font_table->GetFont(line->m_font_id);
            ASSERT_TRUE(font);
            EXPECT_LE(font->GetTextWidth(found->second), line->GetParentSize().x);
            delete game;
            ReleaseResource(table);
        }
    }
}

TEST_F(SampleMiniGamesTest, TheLetterAndTheNotebookBreakTheirTextsIntoLinesThatFit) {
    LoadFont(0, "fonts\\dejavu_sans_24");
    LoadFont(4, "fonts\\dejavu_sans_18");
    const struct {
        const char* key;
        const char* text_id;
    } documents[] = {{"letter", "lawyer_letter"}, {"notebook_chief", "notebook_chief"}};
    for (const char* language : {"en", "ru"}) {
        cGUITextResource* table = cResourceManager::Instance()->GetText(language);
        ASSERT_NE(table, nullptr) << language;
        for (const auto& document : documents) {
            SCOPED_TRACE(std::string(language) + " " + document.key);
            const auto found = table->m_texts.find(document.text_id);
            ASSERT_NE(found, table->m_texts.end());
            MiniGame* game = CreateMiniGame(document.key, user);
            auto* first = dynamic_cast<GUIStatic*>(game->FindChild("text_0"));
            ASSERT_NE(first, nullptr);
            first->SetText(found->second);
            std::u16string joined;
            int lines = 0;
            for (GUIWindow* child : game->m_children) {
                auto* line = dynamic_cast<GUIStatic*>(child);
                if (!line || line->GetText().empty())
                    continue;
                ++lines;
                const cSharedPtr<GUIFont> font = gui->m_font_table->GetFont(line->m_font_id);
                ASSERT_TRUE(font);
                EXPECT_LE(font->GetTextWidth(line->GetText()), line->GetParentSize().x) << line->m_name;
                joined += line->GetText(); // a broken line keeps its closing space
            }
            EXPECT_GE(lines, 2);
            EXPECT_EQ(joined, found->second);
            delete game;
        }
        ReleaseResource(table);
    }
}

TEST_F(SampleMiniGamesTest, EveryPuzzleFindsItsElementsAndStarts) {
    for (const char* key : {"phone", "cashregister", "clock", "circles", "foodmachine", "switches", "notebook_chief",
                            "lock", "break_window", "get_through_rays", "musicbox", "round_puzzle", "safe"}) {
        MiniGame* game = CreateMiniGame(key, user);
        EXPECT_FALSE(game->m_incomplete) << key;
        EXPECT_FALSE(game->m_children.empty()) << key;
        game->Show();
        EXPECT_EQ(game->GetResult(), MINI_GAME_WAIT) << key;
        game->Finish(MINI_GAME_CLOSE);
        delete game;
    }
}

TEST_F(SampleMiniGamesTest, TheFoodMachineBatHasItsRange) {
    auto* machine = static_cast<MiniGameFoodMachine*>(CreateMiniGame("foodmachine", user));
    EXPECT_EQ(machine->m_bat_range_end - machine->m_bat_range_start, 600.0f);
    delete machine;
}

TEST_F(SampleMiniGamesTest, TheRoundPuzzleFormPutsEveryChipOnItsHome) {
    auto* game = static_cast<MiniGameRoundPuzzle*>(CreateMiniGame("round_puzzle", user));
    Render();
    for (int j = 1; j < ROUND_CHIP_COUNT; ++j)
        EXPECT_TRUE(game->IsHome(j)) << j;
    delete game;
}

TEST_F(SampleMiniGamesTest, TheRaysBoardIsSolvedThroughItsForm) {
    auto* game = static_cast<MiniGameGetThroughRays*>(CreateMiniGame("get_through_rays", user));
    Render();
    game->Show();
    for (int i = 0; i < 20 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
        At(0, 0, false);
    while (game->m_current != RAYS_GOAL_TILE && game->m_wrong_tile < 0) {
        const int target = RaysTarget(game->m_current, game->m_board[game->m_current]);
        const cVector3 centre = game->m_tiles[target]->m_visual.m_main->m_bounds.m_center;
        At(centre.x, centre.y, false);
        At(centre.x, centre.y, true);
        At(centre.x, centre.y, false);
    }
    for (int i = 0; i < 60 && game->GetResult() == MINI_GAME_WAIT; ++i)
        At(0, 0, false);
    EXPECT_EQ(game->GetResult(), MINI_GAME_WIN);
    delete game;
}

TEST_F(SampleMiniGamesTest, AFullThrowAtFortyFiveDegreesHitsTheWindow) {
    auto* game = static_cast<MiniGameBreakWindow*>(CreateMiniGame("break_window", user));
    Render();
    game->Show();
    for (int i = 0; i < 20 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
        At(0, 0, false);
    const cVector3 aim = game->m_start + cVector3(200, 200, 0);
    for (int i = 0; i < 40; ++i)
        At(aim.x, aim.y, i > 1);
    At(aim.x, aim.y, false);
    ASSERT_EQ(game->m_phase, MiniGameBreakWindow::FLIGHT);
    for (int i = 0; i < 100 && game->m_phase == MiniGameBreakWindow::FLIGHT; ++i)
        At(aim.x, aim.y, false);
    EXPECT_EQ(game->m_hits, 1);
    delete game;
}

TEST_F(SampleMiniGamesTest, TheFoodMachineIsWonWithTheBatUnderTheCoinAtAnyFrameTime) {
    for (const float frame_time : {1.0f / 60.0f, 1.0f / 20.0f, 0.1f}) {
        SCOPED_TRACE(frame_time);
        cTimerManager::Instance()->m_frame_time = frame_time;
        auto* game = static_cast<MiniGameFoodMachine*>(CreateMiniGame("foodmachine", user));
        Render();
        game->Show();
        for (int i = 0; i < 20 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
            At(0, 0, false);
        ASSERT_EQ(game->m_state, FORM_STATE_WORKING);
        // The cursor keeps the bat's centre a little right of the lowest flying coin, which sends it up and
        // to the right, towards the slot.
        float cursor = 0.0f;
        int bounces = 0, lost = 0;
        std::array<float, FOOD_MACHINE_FLYING_COINS> fall{};
        for (float t = 0.0f; t < 120.0f && game->GetResult() == MINI_GAME_WAIT; t += frame_time) {
            int lowest = -1;
            for (int i = 0; i < FOOD_MACHINE_FLYING_COINS; ++i)
                if (game->m_active[i] &&
                    (lowest < 0 || game->m_coins[i]->m_world.At(3, 1) < game->m_coins[lowest]->m_world.At(3, 1)))
                    lowest = i;
            if (lowest >= 0) {
                const float coin = game->m_coins[lowest]->m_visual.m_main->m_bounds.m_center.x;
                const float bat = game->m_bat->m_visual.m_main->m_bounds.m_center.x;
                cursor += std::round(coin - bat + 8.0f);
            }
            const std::array<bool, FOOD_MACHINE_FLYING_COINS> was = game->m_active;
            At(cursor, 0, false);
            for (int i = 0; i < FOOD_MACHINE_FLYING_COINS; ++i) {
                if (was[i] && !game->m_active[i] && game->m_coins[i]->m_world.At(3, 1) < -180.0f)
                    ++lost;
                if (game->m_active[i] && fall[i] < 0.0f && game->m_velocity[i].y > 0.0f &&
                    game->m_coins[i]->m_world.At(3, 1) < -100.0f)
                    ++bounces;
                fall[i] = game->m_active[i] ? game->m_velocity[i].y : 0.0f;
            }
        }
        EXPECT_EQ(game->GetResult(), MINI_GAME_WIN);
        EXPECT_GT(bounces, 0);
        EXPECT_EQ(lost, 0);
        game->Finish(MINI_GAME_CLOSE);
        delete game;
    }
}

TEST_F(SampleMiniGamesTest, TheSignalBoardIsWonByAPlayerWhoFollowsItsRule) {
    auto* game = static_cast<MiniGameSignalling*>(CreateMiniGame("signalling", user));
    Render();
    game->Show();
    for (int i = 0; i < 20 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
        At(0, 0, false);
    ASSERT_EQ(game->m_state, FORM_STATE_WORKING);
    // A player's pace: a click at most every 0.8 s, on the spark that has come furthest among those faded in
    // to three quarters, a red or a blue one only while it is over its band.
    const auto over = [](GUIWindow* zone, const cVector3& point) {
        cVector3 centre, low, high;
        return ElementBox(zone, &centre, &low, &high) && point.x > low.x && point.x < high.x;
    };
    const float frame_time = cTimerManager::Instance()->m_frame_time;
    float pause = 0.0f, t = 0.0f;
    for (; t < 120.0f && game->GetResult() == MINI_GAME_WAIT; t += frame_time) {
        pause -= frame_time;
        const MiniGameSignalling::Ball* pick = nullptr;
        float furthest = 0.0f;
        for (int index : game->m_running) {
            const MiniGameSignalling::Ball& ball = game->m_balls[index];
            const float at = AnimationTime(ball.glow->m_visual.m_main);
            const cVector3 centre = ball.glow->m_visual.m_main->m_bounds.m_center;
            GUIWindow* zone = ball.kind == SIGNALLING_RED    ? game->m_red_zone
                              : ball.kind == SIGNALLING_BLUE ? game->m_blue_zone
                                                             : nullptr;
            if (pause <= 0.0f && at >= 0.75f * SIGNALLING_FADE_FRAMES && at > furthest &&
                (!zone || over(zone, centre))) {
                pick = &ball;
                furthest = at;
            }
        }
        if (!pick) {
            At(0, 0, false);
            continue;
        }
        const cVector3 centre = pick->glow->m_visual.m_main->m_bounds.m_center;
        At(centre.x, centre.y, true);
        At(centre.x, centre.y, false);
        t += frame_time;
        pause = 0.8f;
    }
    EXPECT_EQ(game->GetResult(), MINI_GAME_WIN) << game->m_time_left;
    EXPECT_LT(t, 60.0f);
    delete game;
}
// With both hands at twelve, a press on the two takes the hour hand, and one beyond the hour hand's tip, on
// the minute hand alone, the minute hand.
TEST_F(SampleMiniGamesTest, WhereTheClocksHandsLieTogetherThePressTakesTheHourHand) {
    auto* game = static_cast<MiniGameClock*>(CreateMiniGame("clock", user));
    Render();
    game->Show();
    for (int i = 0; i < 20 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
        At(0, 0, false);
    const cVector3 centre = game->m_hour_hand->m_visual.m_main->m_bounds.m_center;
    const struct {
        float above;
        GUIWindow* hand;
    } cases[] = {{20, game->m_hour_hand},
                 {70, game->m_hour_hand},
                 {100, game->m_minute_hand},
                 {115, game->m_minute_hand},
                 {-10, game->m_hour_hand}};
    for (const auto& c : cases) {
        At(centre.x, centre.y + c.above, false);
        EXPECT_EQ(game->HandAt(cVector3(centre.x, centre.y + c.above, 0)), c.hand) << c.above;
    }
    delete game;
}

// The script commands on items, cards, the journal, the help, mini-games and sounds, run from compiled
// scripts over the real game panel.
#include "engine/sound/soundresource.h"
#include "game/Sources/panel/panel_fixture.h"
#include "game/minigames/minigame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Objects in scene order: box 0, coin 1, gate 2, lock 3, page 4, door 5.
const char* const ROOM_SCRIPT = "onload\n"
                                "    enable box coin gate lock page door\n"
                                "        addinventory key:2\n"
                                "click\n"
                                "    [box] addinventory ring\n"
                                "        addcard add_hint\n"
                                "    [coin] dropinventory key\n"
                                "        isininventory key:-1 ring\n"
                                "            [true] isininventory key:2\n"
                                "                [false] disable coin\n"
                                "    [gate] showhelp tut_lens\n"
                                "        hidehelp\n"
                                "            disable gate\n"
                                "    [page] isinjournal picture_3\n"
                                "        [true] isinjournal picture_4 picture\n"
                                "            [false] disable page\n"
                                "    [door] game plain\n"
                                "        [close] disable door\n"
                                "click key:2\n"
                                "    [lock] sound chime nothing\n"
                                "        disable lock\n";

// A short silent mono WAV.
std::string SilentWav() {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::string samples(200, '\0');
    return "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) +
           u16(2) + u16(16) + "data" + u32(samples.size()) + samples;
}

} // namespace

class LocationCommands : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        WriteFile("data/audio/game/chime.wav", SilentWav());
        cSoundResource::RegisterType();
    }
    Location* OpenRoom() {
        WriteLocation("f", "room", {"i_box", "i_coin", "i_gate", "i_lock", "i_page", "i_door"}, ROOM_SCRIPT);
        m_game_panel = MakePanel({"key", "ring"});
        Location* room = Open("f", "room");
        Place(*room);
        room->SetActive(true, true);
        Move(1000, CLIENT_Y);
        Step(*room, 1000, CLIENT_Y, false);
        return room;
    }
    bool Enabled(Location& room, const char* name) { return room.FindObject(name)->m_enabled; }
    GamePanel* m_game_panel = nullptr;
};

// Gains fly first: the onload's item starts at its slot, a click's item and card at the clicked object;
// each counts only when it lands.
TEST_F(LocationCommands, GainsStartWhereTheyComeFromAndCountOnArrival) {
    Location* room = OpenRoom();
    ASSERT_EQ(m_game_panel->GetFlights().Count(), 1u);
    const FlyItem& from_slot = m_game_panel->GetFlights().At(0);
    EXPECT_EQ(from_slot.m_origin.x, from_slot.m_destination.x);
    EXPECT_FALSE(m_game_panel->HasItem("key", 2));
    Land(*m_game_panel);
    EXPECT_TRUE(m_game_panel->HasItem("key", 2));

    m_profile.m_progress.m_hints = 0;
    Click(*room, 0);
    ASSERT_EQ(m_game_panel->GetFlights().Count(), 2u);
    EXPECT_EQ(m_game_panel->GetFlights().At(0).m_origin.x, room->FindObject("box")->m_model->m_bounds.m_center.x);
    EXPECT_EQ(m_game_panel->GetFlights().At(1).m_record.m_kind, FLY_ADD_HINT);
    EXPECT_EQ(room->GetLastClick(), ""); // the card took it
    Land(*m_game_panel);
    EXPECT_EQ(Slots(*m_game_panel), "keyx2 ringx1 ");
    EXPECT_EQ(m_profile.m_progress.m_hints, 1);

    // A drop of one key leaves one: any key and the ring are held, two keys are not.
    Click(*room, 1);
    EXPECT_EQ(Slots(*m_game_panel), "keyx1 ringx1 ");
    EXPECT_FALSE(Enabled(*room, "coin"));
}

// A click that names an item takes the press only with enough of it in hand, then empties the hand.
TEST_F(LocationCommands, AnItemInHandIsUsedOnlyWithItsCount) {
    Location* room = OpenRoom();
    Land(*m_game_panel);
    m_game_panel->SetItemInHand("key", 1);
    Click(*room, 3);
    EXPECT_TRUE(Enabled(*room, "lock"));
    EXPECT_EQ(m_game_panel->GetHandItem(), "key"); // a miss keeps the item in hand
    m_game_panel->SetItemInHand("key", 2);
    Click(*room, 3);
    EXPECT_FALSE(Enabled(*room, "lock"));
    EXPECT_EQ(m_game_panel->GetHandItem(), "");
    EXPECT_EQ(room->GetSounds().size(), 2u);
    EXPECT_NE(room->GetSounds().at("chime"), nullptr);
    EXPECT_EQ(room->GetSounds().at("nothing"), nullptr); // a name without a sound plays nothing
}

TEST_F(LocationCommands, JournalHelpAndGamesAnswerAndWait) {
    Location* room = OpenRoom();
    m_profile.m_progress.m_pictures_done = {3};
    Click(*room, 4);
    EXPECT_FALSE(Enabled(*room, "page")); // picture_3 is done, picture_4 is not, "picture" names none

    // "showhelp" waits while the pointer keeps the panel busy; "hidehelp" empties the help text.
    Click(*room, 2);
    EXPECT_EQ(m_profile.m_progress.m_help_text, "tut_lens");
    EXPECT_TRUE(m_game_panel->IsBusy());
    Step(*room, 1000, CLIENT_Y, false);
    EXPECT_TRUE(Enabled(*room, "gate"));
    m_game_panel->GetISpyControl().SetISpyMode(false);
    Step(*room, 1000, CLIENT_Y, false);
    EXPECT_FALSE(Enabled(*room, "gate"));
    EXPECT_EQ(m_profile.m_progress.m_help_text, "");

    // "game" starts the mini-game and runs the children of its result once it ends.
    LocationState state;
    state.m_name = "room";
    state.m_folder = "f";
    m_profile.m_locations.push_back(state);
    m_profile.m_current_location = "room";
    Click(*room, 5);
    MiniGame* game = room->FindGame("plain");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(room->GetWaitGame(), game);
    EXPECT_EQ(game->GetResult(), "wait");
    EXPECT_EQ(m_profile.FindLocationState()->m_mini_game, "plain");
    Step(*room, 1000, CLIENT_Y, false);
    EXPECT_TRUE(Enabled(*room, "door"));
    game->Finish("close");
    Step(*room, 1000, CLIENT_Y, false);
    Step(*room, 1000, CLIENT_Y, false);
    EXPECT_EQ(room->GetWaitGame(), nullptr);
    EXPECT_FALSE(Enabled(*room, "door"));
}

// In the restricted pass at the parent's load the gains, sounds and help are passed over; the close-up's
// first update runs them.
TEST_F(LocationCommands, TheOnloadPassAtTheParentsLoadGivesNothing) {
    WriteLocation("f", "hall", {"i_niche"}, "onload\n    enable niche\nclick\n    [niche] showlocation niche_view\n");
    WriteLocation("f", "niche_view", {"b_frame", "i_ring"},
                  "onload\n    sound chime\n        addinventory ring\n            showhelp tut_hero\n"
                  "                enable ring\n");
    m_game_panel = MakePanel({"key", "ring"});
    Location* hall = Open("f", "hall");
    Location* niche = hall->FindChild("niche_view");
    ASSERT_NE(niche, nullptr);
    EXPECT_FALSE(m_game_panel->HasFlyingItems());
    EXPECT_EQ(m_profile.m_progress.m_help_text, "");
    Place(*hall);
    hall->SetActive(true, true);
    Move(1000, CLIENT_Y);
    Step(*hall, 1000, CLIENT_Y, false);
    Click(*hall, 0);
    EXPECT_EQ(m_game_panel->GetFlights().Count(), 1u);
    EXPECT_EQ(m_profile.m_progress.m_help_text, "tut_hero");
    EXPECT_EQ(niche->GetSounds().count("chime"), 1u);
}

// A sound, an object or an inventory model that the content lacks gives an error entry naming the script
// resource and its file with what is missing; the location goes on.
TEST_F(LocationCommands, MissingContentIsAnErrorEntryNamingTheScript) {
    const struct {
        const char* script;
        std::vector<std::string> named; // each in an error entry; the first with the script
    } cases[] = {
        {"onload\n    sound crnch\n", {"sound crnch names the sound resource audio\\game\\crnch"}},
        {"onload\n    show plum\n", {"item plum not found in the scene levels\\f\\room1"}},
        {"onload\n    addinventory pear\n",
         {"addinventory pear is not added", "the inventory scene inventory\\inventory has no model pear"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        WriteLocation("f", "room" + std::to_string(i), {"i_box"}, cases[i].script);
    m_game_panel = MakePanel({"key", "ring"});
    for (size_t i = 0; i < std::size(cases); ++i) {
        Location* room = Open("f", "room" + std::to_string(i));
        room->SetActive(true, true);
        testing::internal::CaptureStderr();
        Step(*room, 1000, CLIENT_Y, false);
        const std::string log = testing::internal::GetCapturedStderr();
        std::vector<std::string> errors;
        for (size_t start = 0, end = 0; start < log.size(); start = end + 1) {
            end = std::min(log.find('\n', start), log.size());
            if (log.find("): Error: ", start) < end)
                errors.push_back(log.substr(start, end - start));
        }
        const std::string script = "script levels\\f\\room" + std::to_string(i) + " (";
        const std::string file = "room" + std::to_string(i) + ".cnf): ";
        for (size_t n = 0; n < cases[i].named.size(); ++n) {
            const bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& entry) {
                return entry.find(cases[i].named[n]) != std::string::npos &&
                       (n > 0 || (entry.find(script) != std::string::npos && entry.find(file) != std::string::npos));
            });
            EXPECT_TRUE(found) << cases[i].script << log;
        }
    }
}

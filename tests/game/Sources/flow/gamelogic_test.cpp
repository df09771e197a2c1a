#include "engine/support/failing_renames.h"
#include "game/Sources/flow/gamelogic.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/core/xml/xml.h"
#include "engine/sound/sound_fixtures.h"
#include "engine/sound/soundchannel.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/soundsystem.h"
#include "game/Sources/flow/gameminigamehost.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/journal/comicswindow.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/map/gamemap.h"
#include "game/Sources/panel/panel_fixture.h"
#include "game/menus/messagebox.h"
#include "game/minigames/minigame.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guistatic.h"
#include "gui/include/guiwindowmanager.h"
#include "platform/audio/dsound_script.h"
#include "tools/particles/particlewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The panel as the game logic sees it: it counts the saves, answers the travel map as told and travels
// until the test stops it.
class StagePanel : public GamePanel {
public:
    void SaveToProfile() override {
        ++m_saves;
        GamePanel::SaveToProfile();
    }
    bool ShowTravelMap(int from, int to) override {
        m_travel_log += std::to_string(from) + ">" + std::to_string(to) + " ";
        return m_travel_map;
    }
    void StartTravelAnimation() override { m_travelling = true; }
    bool IsTravelling() const override { return m_travelling || GamePanel::IsTravelling(); }
    bool IsGameMenuOpen() const override { return m_menu; }
    int m_saves = 0;
    bool m_travelling = false;
    bool m_travel_map = false;
    bool m_menu = false;
    std::string m_travel_log;
};

// The state the game logic returns to; the holder switches between it and the game logic.
class MenuState : public cGameState {
public:
    using cGameState::cGameState;
    void OnEnter() override { ++m_entered; }
    void OnLeave() override {}
    int m_entered = 0;
};

class Holder : public cGameState {
public:
    Holder() : cGameState(cGameStateOwner()) {}
    void OnEnter() override {}
    void OnLeave() override {}
};

// A level that ends when the test ends it, or asks for travel to "travel" on a click on "door".
const char* const LEVEL_SCRIPT = "onload\n"
                                 "    enable door\n"
                                 "click\n"
                                 "    [door] showlocation _location_3\n"
                                 "        endlocation\n";

// The music the game logic plays: between levels, in the i-spy search and the levels' own.
const char* const BETWEEN_MUSIC = "audio\\music\\between";
const char* const ISPY_MUSIC = "audio\\music\\ispy";
const char* const MUSIC[] = {BETWEEN_MUSIC, ISPY_MUSIC, "m1", "m2", "m3"};

} // namespace

class GameLogicTest : public PanelTest {
protected:
    // The music plays on the scripted sound device.
    void SetUp() override {
        PanelTest::SetUp();
        DirectSoundScriptSelect(true, 1000);
        cSoundSystem::SetManualStreaming(true);
        cSoundResource::RegisterType();
    }
    void TearDown() override {
        m_logic.reset();
        PanelTest::TearDown();
        cSoundSystem::SetManualStreaming(false);
        DirectSoundScriptRelease();
    }
    // Three levels named "location_N", each with its scene and script, the stage list, the music and the
    // forms of the comics and the credits.
    void Start(const std::string& stage) { m_panel = StartWith<StagePanel>(stage); }
    // The same over a panel of that class.
    template <class Panel> Panel* StartWith(const std::string& stage) {
        for (const char* name : {"location_1", "location_2", "location_3"})
            WriteLocation(name, name, {"b_back", "i_door"}, LEVEL_SCRIPT);
        WriteFile("data/levels/stage.xml", stage);
        const soundtest::Bytes wav = soundtest::Wav(soundtest::WavFormat(), soundtest::Bytes(400, 0));
        for (std::string name : MUSIC) {
            std::replace(name.begin(), name.end(), '\\', '/');
            WriteFile("data/" + name + ".wav", std::string(wav.begin(), wav.end()));
        }
        std::string forms = "<list>";
        for (const char* name : {"gui\\comics\\intro", "gui\\comics\\one", GameLogic::CREDITS})
            forms += "<resource name=\"" + std::string(name) + "\" type=\"form\"><form/></resource>";
        WriteFile("data/gui/stage.resource", forms + "</list>");
        Panel* panel = MakePanel<Panel>({"coin"});
        m_profile.m_root = m_scratch.Program("user");
        m_profile.SetName(u"Ann");
        m_logic = std::make_unique<GameLogic>(cGameStateOwner(&m_holder), &m_menu);
        m_menu.m_owner = cGameStateOwner(&m_holder);
        m_holder.SetChild(m_logic.get());
        return panel;
    }
    // The town map's form: a route of four windows from the first place to the second.
    void WriteMapForm() {
        std::string form = "<list><resource name=\"gui\\map\\map\" type=\"form\"><form>";
        for (int i = 1; i <= 4; ++i)
            form += "<window name=\"path_" + std::to_string(i) + "\" from=\"1\" to=\"2\"/>";
        WriteFile("data/gui/map.resource", form + "</form></resource></list>");
    }
    // Frames until the game logic rests in a state the test must act on.
    void Run(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            m_logic->Update(0.1f);
    }
    // The stage windows in the window tree: the comics and the transition maps, not the panel's maps.
    static std::vector<GUIFormWindow*> StageWindows() {
        std::vector<GUIFormWindow*> windows;
        const ISpyControl& ispy = GamePanel::Existing()->GetISpyControl();
        for (GUIWindow* child : GUIWindowManager::Instance()->GetWindow("user")->m_children) {
            auto* map = dynamic_cast<GameMap*>(child);
            if (dynamic_cast<ComicsWindow*>(child) || (map && map != ispy.GetTravelMap() && map != ispy.GetSmallMap()))
                windows.push_back(static_cast<GUIFormWindow*>(child));
        }
        return windows;
    }
    // Each stage window's form, "*" after the one on the screen.
    static std::string Stage() {
        std::string text;
        for (const GUIFormWindow* window : StageWindows())
            text += (window->m_form ? window->m_form->GetName() : window->m_name) + (window->m_visible ? "* " : " ");
        return text;
    }
    static GUIFormWindow* ShownStageWindow() {
        for (GUIFormWindow* window : StageWindows())
            if (window->m_visible)
                return window;
        return nullptr;
    }
    // The stage window on the screen is done.
    static void FinishStageWindow() {
        GUIFormWindow* window = ShownStageWindow();
        ASSERT_NE(window, nullptr);
        window->m_state = FORM_STATE_HIDDEN;
    }
    // The level has the screen: it runs with the panel, and no stage window, travel or search is shown.
    bool Plays() const {
        const GamePanel* panel = GamePanel::Existing();
        const Location* level = m_logic->GetLocation();
        return level && level->IsActive() && panel->IsActive() && !ShownStageWindow() && !panel->IsTravelling() &&
               !panel->IsISpyRunning();
    }
    // The music started last, of those the game logic holds; "" before any.
    static std::string Music() {
        const std::list<cSoundChannel*>& channels = cSoundSystem::Instance()->GetMusicChannels();
        if (channels.empty())
            return "";
        for (const char* name : MUSIC) {
            cSoundResource* music = cResourceManager::Instance()->GetSound(name);
            const bool plays = music && music->GetStream() == channels.back()->GetSource();
            ReleaseResourceRef(music);
            if (plays)
                return name;
        }
        return "?";
    }
    std::filesystem::path ProfileFile() const {
        return m_scratch.System("user/usersdata/profiles/" + Profile::FileNameOf(u"Ann"));
    }
    // The program's exit save writes the profile now.
    bool SaveWrites() {
        std::filesystem::remove(ProfileFile());
        m_logic->SaveGame();
        return std::filesystem::exists(ProfileFile());
    }
    // The route windows the map draws.
    static int DrawnPaths(const GameMap& map) {
        int drawn = 0;
        for (int i = 1; const GUIWindow* path = map.FindChild("path_" + std::to_string(i)); ++i)
            drawn += path->m_visible;
        return drawn;
    }
    // The profile holds a game saved in that level, with its state.
    void SaveGameIn(const std::string& level) {
        m_profile.m_current_location = level;
        LocationState saved;
        saved.m_folder = level;
        saved.m_name = level;
        m_profile.m_locations.push_back(saved);
    }
    std::string LevelName() const { return m_logic->GetLocation() ? m_logic->GetLocation()->GetName() : "-"; }
    void EndLevel() { m_logic->GetLocation()->CmdEndLocation(); }

    Holder m_holder;
    MenuState m_menu{cGameStateOwner()};
    StagePanel* m_panel = nullptr;
    std::unique_ptr<GameLogic> m_logic;
};

TEST(GameLogicLevels, StageEntriesAreReadFromAttributesAndElementsInOrder) {
    const std::string text = "<stage><location name=\"location_1\" music=\"audio\\music\\one\">"
                             "<start>gui\\comics\\a</start><start>map_1_2</start><stop>gui\\comics\\b</stop>"
                             "</location><other name=\"x\"/><location><name>location_2</name><skip>true</skip>"
                             "<colour>red</colour></location><location name=\"x\" skip=\"1\"/></stage>";
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    stream.Seek(0, 0);
    cXmlNode root("");
    ASSERT_TRUE(Xml(stream).Parse(root));
    const std::vector<LevelInfo> levels = GameLogic::ReadLevels(root);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].m_name, "location_1");
    EXPECT_EQ(levels[0].m_music, "audio\\music\\one");
    EXPECT_EQ(levels[0].m_start, (std::vector<std::string>{"gui\\comics\\a", "map_1_2"}));
    EXPECT_EQ(levels[0].m_stop, (std::vector<std::string>{"gui\\comics\\b"}));
    EXPECT_FALSE(levels[0].m_skip);
    EXPECT_EQ(levels[1].m_name, "location_2");
    EXPECT_TRUE(levels[1].m_skip);
    EXPECT_TRUE(levels[2].m_skip);

    const std::pair<const char*, int> indexes[] = {
        {"location_1", 0}, {"location_15", 14}, {"hall", -1}, {"a_b", -1}, {"x_7_2", 6}};
    for (const auto& [name, index] : indexes)
        EXPECT_EQ(GameLogic::LocationIndexFromName(name), index) << name;
}

// A stage list cut short lists no level: the log names the document, and the game goes back to the menu
// without a location.
TEST_F(GameLogicTest, ACutStageListIsNamedInTheLogAndReturnsToTheMenu) {
    testing::internal::CaptureStderr();
    Start("<stage><loc");
    m_logic->OnEnter();
    Run();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("levels\\stage: the document is empty or damaged; no level is listed"), std::string::npos)
        << log;
    EXPECT_NE(log.find("levels\\stage has no level to play"), std::string::npos) << log;
    EXPECT_EQ(m_logic->GetLocation(), nullptr);
    EXPECT_EQ(m_holder.m_child, &m_menu);
    EXPECT_EQ(m_menu.m_entered, 1);
}

// A save that fails during play shows the box once; after a save that succeeds, the next failure shows it
// again.
TEST_F(GameLogicTest, AFailedSaveIsShownOnceUntilASaveSucceeds) {
    Start("<stage><location name=\"location_1\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    ASSERT_EQ(LevelName(), "location_1");
    // The temporary file cannot be renamed over the save: the write fails.
    const std::string blocked = "user/usersdata/profiles/" + Profile::FileNameOf(u"Ann") + ".tmp";
    const bool steps[][2] = {{false, true}, {false, false}, {true, false}, {false, true}};
    for (const auto& [writable, box_opens] : steps) {
        if (writable)
            FailingRenames().erase(m_scratch.System(blocked));
        else
            FailingRenames().insert(m_scratch.System(blocked));
        if (OkMessageBox* box = OkMessageBox::Existing()) {
            box->Hide();
            box->SetVisible(false);
        }
        testing::internal::CaptureStderr();
        m_logic->SaveGame();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(OkMessageBox::Existing() && OkMessageBox::Existing()->m_shown, box_opens) << writable;
    }
}

// A new game: start entries on the first visit, the level music after them, stop entries and the travel
// map between levels, a script's travel straight to its level, then the credits and the menu.
TEST_F(GameLogicTest, TheStatesCarryANewGameFromTheFirstLevelToTheMenu) {
    Start("<stage><location name=\"location_1\" music=\"m1\"><start>gui\\comics\\intro</start>"
          "<stop>gui\\comics\\one</stop></location>"
          "<location name=\"location_2\" music=\"m2\"/><location name=\"location_3\" music=\"m3\"/>"
          "<location name=\"location_4\" skip=\"1\"/></stage>");
    m_profile.m_current_location = "nowhere"; // names no level: a new game
    m_profile.m_progress.m_items.push_back(ItemCount{"coin", 2});
    m_logic->OnEnter();
    EXPECT_TRUE(m_profile.m_progress.m_items.empty());

    Run(); // load, then enter: the start entry is queued and its first pass shows it
    EXPECT_EQ(LevelName(), "location_1");
    EXPECT_EQ(m_profile.m_current_location, "location_1");
    EXPECT_FALSE(m_logic->GetLocation()->IsActive()) << "entered on the next frame";
    EXPECT_EQ(Stage(), "");
    Run();
    EXPECT_EQ(Stage(), "gui\\comics\\intro* ");
    EXPECT_EQ(Music(), BETWEEN_MUSIC);
    EXPECT_EQ(m_panel->m_saves, 1); // after the level was entered
    Run(3);
    EXPECT_EQ(Stage(), "gui\\comics\\intro* "); // the window is still on the screen
    FinishStageWindow();
    Run();
    EXPECT_TRUE(Plays());
    EXPECT_EQ(Stage(), "");
    EXPECT_EQ(Music(), "m1");

    // The level ends: its stop entry, then travel to the next one.
    m_panel->m_travel_map = true;
    EndLevel();
    Run();
    EXPECT_FALSE(SaveWrites()) << "the level has ended";
    EXPECT_EQ(m_panel->m_travel_log, ""); // asked on the next frame
    EXPECT_EQ(Stage(), "");
    Run();
    EXPECT_EQ(m_panel->m_travel_log, "0>1 ");
    EXPECT_EQ(Stage(), "gui\\comics\\one* ");
    const int saves = m_panel->m_saves;
    FinishStageWindow();
    Run();
    EXPECT_TRUE(m_panel->m_travelling);
    EXPECT_EQ(Stage(), "");
    Run(2);
    EXPECT_EQ(LevelName(), "location_1") << "the next level loads after the travel";
    EXPECT_EQ(m_panel->m_saves, saves); // nothing is saved between the end of a level and the next
    m_panel->m_travelling = false;
    Run(3); // travel ends, the next level loads and is entered
    EXPECT_EQ(LevelName(), "location_2");
    EXPECT_TRUE(Plays());
    EXPECT_EQ(Music(), "m2");
    EXPECT_GT(m_panel->m_saves, saves);
    EXPECT_TRUE(SaveWrites()) << "the next level saves again";

    // A click on the door asks for the third level: it loads at once, without stop entries or map.
    Place(*m_logic->GetLocation());
    m_panel->m_travel_log.clear();
    Move(ClientX(1), CLIENT_Y);
    Frame(ClientX(1), CLIENT_Y, true);
    Run();
    Frame(ClientX(1), CLIENT_Y, false);
    Run(4);
    EXPECT_EQ(LevelName(), "location_3");
    EXPECT_EQ(m_panel->m_travel_log, "");

    // The last level that is not skipped ends: no travel, the credits, then the menu.
    m_panel->m_travel_map = true;
    EndLevel();
    Run(2);
    EXPECT_EQ(m_panel->m_travel_log, "");
    EXPECT_EQ(Stage(), "gui\\credits\\credits* ");
    EXPECT_EQ(m_logic->GetLocation(), nullptr);
    FinishStageWindow();
    Run();
    EXPECT_EQ(Stage(), "");
    EXPECT_EQ(m_holder.m_child, m_logic.get()) << "the menu follows on the next frame";
    Run();
    EXPECT_FALSE(m_panel->m_travelling);
    EXPECT_EQ(m_holder.m_child, &m_menu);
    EXPECT_EQ(m_menu.m_entered, 1);
    EXPECT_FALSE(m_panel->IsActive());
}

// From the end of a level to the load of the next nothing is saved: neither the program's exit save while
// the level's stop entry plays nor the return to the menu writes the profile; the load of the next level
// saves again.
TEST_F(GameLogicTest, NothingIsSavedBetweenTheEndOfALevelAndTheLoadOfTheNext) {
    Start("<stage><location name=\"location_1\"><stop>gui\\comics\\one</stop></location>"
          "<location name=\"location_2\"/></stage>");
    SaveGameIn("location_1");
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    const std::filesystem::path file = ProfileFile();
    ASSERT_TRUE(std::filesystem::exists(file));

    EndLevel();
    Run(2);
    ASSERT_EQ(Stage(), "gui\\comics\\one* ");
    std::filesystem::remove(file);
    const int saves = m_panel->m_saves;
    m_logic->SaveGame();
    EXPECT_FALSE(std::filesystem::exists(file)) << "saved while the ended level's stop entry plays";
    EXPECT_EQ(m_panel->m_saves, saves);

    FinishStageWindow();
    Run(3);
    ASSERT_EQ(LevelName(), "location_2");
    ASSERT_TRUE(Plays());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(m_panel->m_saves, saves);

    EndLevel();
    Run(2);
    ASSERT_EQ(Stage(), "gui\\credits\\credits* ");
    std::filesystem::remove(file);
    const int before_menu = m_panel->m_saves;
    m_logic->ExitToMenu();
    EXPECT_EQ(m_holder.m_child, &m_menu);
    EXPECT_FALSE(std::filesystem::exists(file)) << "saved by the return to the menu after the level ended";
    EXPECT_EQ(m_panel->m_saves, before_menu);
}

// A saved game resumes its level without start entries; the game menu holds the level still.
TEST_F(GameLogicTest, AResumedLevelShowsNoStartEntriesAndTheGameMenuHoldsItStill) {
    Start("<stage><location name=\"location_1\"/><location name=\"location_2\" music=\"m2\">"
          "<start>gui\\comics\\intro</start></location></stage>");
    SaveGameIn("location_2");
    m_logic->OnEnter();
    Run(2);
    EXPECT_EQ(LevelName(), "location_2");
    EXPECT_TRUE(Plays());
    EXPECT_EQ(Stage(), "");
    EXPECT_EQ(Music(), ""); // the music that plays goes on

    m_panel->m_menu = true;
    EndLevel();
    Run(3);
    EXPECT_EQ(LevelName(), "location_2");
    EXPECT_EQ(Stage(), "");
    EXPECT_TRUE(SaveWrites()) << "the level has not ended under the game menu";
    m_panel->m_menu = false;
    Run(2);
    EXPECT_EQ(Stage(), "gui\\credits\\credits* "); // no level follows
}

// The level's tooltip hides while the game menu or the hero's phrase holds the level still.
TEST_F(GameLogicTest, TheTooltipHidesWhileTheLevelHoldsStill) {
    Start("<stage><location name=\"location_1\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    GUIStatic* tooltip = m_logic->GetLocation()->GetTooltip();
    tooltip->SetVisible(true);
    m_panel->m_menu = true;
    Run();
    EXPECT_FALSE(tooltip->m_visible) << "under the game menu";
    m_panel->m_menu = false;

    tooltip->SetVisible(true);
    HintDialog phrase({Phrase{"hero", u"Look."}});
    phrase.Start();
    ASSERT_NE(HintWindow::Instance()->m_dialog, nullptr);
    Run();
    EXPECT_FALSE(tooltip->m_visible) << "while the hero speaks";
    HintWindow::Instance()->SetDialog(nullptr);
}

// The end of the game leaves a saved game that starts anew: whatever the last level held, the next game
// begins at the first level with its start entries and an empty inventory.
TEST_F(GameLogicTest, AFinishedGameStartsAnewTheNextTime) {
    Start("<stage><location name=\"location_1\"><start>gui\\comics\\intro</start></location>"
          "<location name=\"location_2\"/></stage>");
    SaveGameIn("location_2");
    m_profile.m_progress.m_items.push_back(ItemCount{"coin", 1});
    m_logic->OnEnter();
    Run(2);
    ASSERT_EQ(LevelName(), "location_2");
    ASSERT_TRUE(Plays());

    EndLevel();
    Run(2);
    EXPECT_EQ(Stage(), "gui\\credits\\credits* ");
    EXPECT_EQ(m_profile.m_current_location, "");
    EXPECT_TRUE(m_profile.m_locations.empty());
    EXPECT_TRUE(m_profile.m_progress.m_items.empty());
    FinishStageWindow();
    Run(2);
    ASSERT_EQ(m_holder.m_child, &m_menu);
    EXPECT_TRUE(m_profile.m_progress.m_items.empty()) << "leaving for the menu stores no old inventory";

    m_holder.SetChild(m_logic.get());
    m_logic->OnEnter();
    Run(2);
    EXPECT_EQ(LevelName(), "location_1");
    EXPECT_EQ(Stage(), "gui\\comics\\intro* ");
}

// The end of the game empties the panel as it empties the profile: no item of the finished game stays in
// the panel to be shown, used or counted into the next game's saves.
TEST_F(GameLogicTest, TheEndOfTheGameEmptiesThePanelsInventory) {
    Start("<stage><location name=\"location_1\"/></stage>");
    SaveGameIn("location_1");
    m_profile.m_progress.m_items.push_back(ItemCount{"coin", 2});
    m_panel->LoadFromProfile(); // as the menu's start does
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    ASSERT_EQ(Slots(*m_panel), "coinx2 ");

    EndLevel();
    Run(2);
    ASSERT_EQ(Stage(), "gui\\credits\\credits* ");
    EXPECT_EQ(Slots(*m_panel), "");
    EXPECT_FALSE(m_panel->HasItem("coin", -1));
    m_panel->GetInventory().AddItem(ProgressEntry{"coin", 1, "", FLY_DONE});
    EXPECT_EQ(Slots(*m_panel), "coinx1 ");
    ASSERT_EQ(m_profile.m_progress.m_items.size(), 1u);
    EXPECT_EQ(m_profile.m_progress.m_items[0].m_count, 1);
}

// Levels that are all skipped end the game after the current one.
TEST_F(GameLogicTest, SkippedLevelsEndTheGameAfterTheCurrentOne) {
    Start("<stage><location name=\"location_1\"><stop>gui\\comics\\one</stop></location>"
          "<location name=\"location_2\" skip=\"true\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    EXPECT_TRUE(Plays());
    EndLevel();
    Run(2);
    EXPECT_EQ(m_panel->m_travel_log, ""); // no next level: no travel map is asked
    EXPECT_EQ(Stage(), "gui\\comics\\one* ");
    FinishStageWindow(); // the stop entry, shown as the last one
    Run();
    EXPECT_EQ(Stage(), "gui\\credits\\credits* "); // the credits follow at once
    FinishStageWindow();
    Run(2);
    EXPECT_EQ(m_holder.m_child, &m_menu);
    EXPECT_EQ(m_menu.m_entered, 1);
}

// A transition map among the stop entries draws the route itself: the travel map is hidden and not waited
// for, and the map stays on the screen until the next level has loaded.
TEST_F(GameLogicTest, ATransitionMapReplacesTheTravelMapAndStaysUntilTheNextLevelLoads) {
    WriteMapForm();
    Start("<stage><location name=\"location_1\"><stop>map_1_2</stop><stop>map_x</stop></location>"
          "<location name=\"location_2\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    m_panel->m_travel_map = true;
    EndLevel();
    Run(2);
    EXPECT_EQ(m_panel->m_travel_log, "0>1 ");
    EXPECT_EQ(Stage(), "gui\\map\\map* "); // "map_x" names no location: no window
    auto* map = dynamic_cast<GameMap*>(ShownStageWindow());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetOwner(), m_logic.get());
    EXPECT_TRUE(map->m_travel_mode);
    EXPECT_TRUE(map->IsTravelling());
    EXPECT_EQ(DrawnPaths(*map), 4);
    EXPECT_EQ(map->m_state, FORM_STATE_APPEAR);
    Run(3);
    EXPECT_EQ(ShownStageWindow(), map); // the route is still drawn
    EXPECT_EQ(LevelName(), "location_1");

    // The press after the route: state 5, then the map disables itself; the next level loads under it.
    map->SetState(FORM_STATE_HELD);
    map->SetEnabled(false);
    Run();
    EXPECT_EQ(ShownStageWindow(), map);
    EXPECT_FALSE(m_panel->m_travelling) << "the travel map was hidden, not waited for";
    Run(2);
    EXPECT_EQ(LevelName(), "location_2");
    EXPECT_TRUE(Plays());
    EXPECT_EQ(Stage(), "");
}

// The panel's own travel map between two levels: it is the town map's default form, so that after its route
// it asks for a press, and the press ends the travel without hiding it; the next level's load hides it.
TEST_F(GameLogicTest, ThePanelsTravelMapDrawsTheRouteAndWaitsForAPress) {
    WriteMapForm();
    GamePanel* panel =
        StartWith<GamePanel>("<stage><location name=\"location_1\"/><location name=\"location_2\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    m_profile.m_progress.m_map_found = true; // the new game has cleared it
    GameMap* map = panel->GetISpyControl().GetTravelMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->m_form, nullptr);
    EXPECT_STREQ(map->m_form->GetName(), GameMap::DEFAULT_FORM);

    EndLevel();
    Run(2);
    EXPECT_TRUE(panel->IsTravelling());
    EXPECT_TRUE(map->m_effective_visible);
    EXPECT_TRUE(map->m_enabled);
    EXPECT_TRUE(panel->GetISpyControl().IsMapOpened());
    ASSERT_EQ(DrawnPaths(*map), 4);
    const GUIWindow* press_key = map->FindChild("press key");
    ASSERT_NE(press_key, nullptr);
    EXPECT_FALSE(press_key->m_visible);
    cTimerManager::Instance()->m_frame_time = 0.1f;
    for (int i = 0; i < 100 && !press_key->m_visible; ++i) {
        Frame(500, 300, false);
        Run();
    }
    EXPECT_TRUE(press_key->m_visible) << "the route is drawn";
    EXPECT_EQ(map->m_state, FORM_STATE_HELD);
    EXPECT_TRUE(panel->IsTravelling());
    EXPECT_EQ(LevelName(), "location_1");

    Frame(500, 300, true);
    EXPECT_FALSE(map->IsTravelling());
    EXPECT_EQ(map->m_state, FORM_STATE_HELD);
    EXPECT_TRUE(map->m_effective_visible) << "the press does not hide the map";
    Frame(500, 300, false);
    Run(3);
    EXPECT_EQ(LevelName(), "location_2");
    EXPECT_TRUE(Plays());
    EXPECT_FALSE(map->m_effective_visible);
}

// A hint's effect runs at the first target of the item search and the panel points there; none is started
// while one runs, and it goes when the game leaves play.
TEST_F(GameLogicTest, TheHintEffectStartsAtTheTargetOnceAndEndsOutsidePlay) {
    ParticleFileDescription particles;
    particles.parameters.pool_size = 16;
    particles.parameters.emission_time = 2.0f;
    cMemoryStream bytes;
    ASSERT_TRUE(WriteParticleSystem(particles, bytes));
    WriteFile("data/particle systems/hint_effect.psf",
              std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()));
    Start("<stage><location name=\"location_1\"/></stage>");
    WriteLocation("location_1", "location_1", {"b_back", "i_door"},
                  "onload\n    enable door\nclick\n    [door] addinventory coin\n");
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    const cVector3 door = m_logic->GetLocation()->FindObject("door")->GetBoundsCentre();
    cVector3 target;
    ASSERT_TRUE(m_logic->ShowHintEffect(m_panel->GetForm(), target));
    EXPECT_FLOAT_EQ(target.x, door.x);
    EXPECT_FLOAT_EQ(target.y, door.y);
    EXPECT_FLOAT_EQ(target.z, 0.0f);
    EXPECT_TRUE(m_panel->GetHintCards().GetHintArrows()[0] == nullptr ||
                m_panel->GetHintCards().GetHintArrows()[0]->m_visible);
    cVector3 again;
    EXPECT_FALSE(m_logic->ShowHintEffect(m_panel->GetForm(), again));
    Run();
    EXPECT_FALSE(m_logic->ShowHintEffect(m_panel->GetForm(), again)) << "still emitting while the level plays";
    m_logic->PlayStage({"gui\\comics\\one"}, false);
    Run();
    EXPECT_TRUE(m_logic->ShowHintEffect(m_panel->GetForm(), again)) << "the effect has ended with the play";
}

// The i-spy state holds the level while the search runs, also while a search window has hidden the hint
// map, and the search's clock runs on the frame time.
TEST_F(GameLogicTest, TheISpyStateLastsAsLongAsTheHintMapsModeAndItsClockRuns) {
    Start("<stage><location name=\"location_1\" music=\"m1\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    m_logic->StartISpy();
    ASSERT_EQ(Music(), ISPY_MUSIC);
    GameMap* map = m_panel->GetISpyControl().GetSmallMap();
    ASSERT_TRUE(m_panel->IsISpyRunning());
    const float start = m_panel->GetISpyControl().GetSearch().GetTimeLeft();
    map->SetVisible(false); // a search window is shown
    Run(3);
    EXPECT_EQ(Music(), ISPY_MUSIC) << "the level's music comes back when the search ends";
    EXPECT_LT(m_panel->GetISpyControl().GetSearch().GetTimeLeft(), start);
    map->SetVisible(true);
    map->Hide(); // the search ends
    Run();
    EXPECT_EQ(Music(), "m1");
    EXPECT_TRUE(Plays());
}

// A route replayed in the middle of a level (the journal) closes when it is done: no next level loads.
TEST_F(GameLogicTest, AReplayedTransitionMapClosesWithinTheLevel) {
    WriteFile("data/gui/map.resource", "<list><resource name=\"gui\\map\\map\" type=\"form\"><form>"
                                       "<window name=\"path_1\" from=\"1\" to=\"2\"/></form></resource></list>");
    Start("<stage><location name=\"location_1\"/><location name=\"location_2\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    m_logic->PlayStage({"map_1_2"}, false);
    Run();
    auto* map = dynamic_cast<GameMap*>(ShownStageWindow());
    ASSERT_NE(map, nullptr);
    map->SetState(FORM_STATE_HELD);
    map->SetEnabled(false);
    Run();
    EXPECT_EQ(Stage(), "");
    EXPECT_TRUE(Plays());
    EXPECT_EQ(LevelName(), "location_1");
}

// While the hero speaks the script holds still, but the scene does not: its objects fade on, and the
// mini-game the level waits for holds its play (a demo, a clock) until the phrases end.
TEST_F(GameLogicTest, WhileTheHeroSpeaksTheSceneLivesOnAndTheWaitingGameHoldsItsPlay) {
    Start("<stage><location name=\"location_1\"/></stage>");
    m_logic->OnEnter();
    Run(2);
    ASSERT_TRUE(Plays());
    GameMiniGameHost host;
    SetMiniGameHost(&host);
    Location& level = *m_logic->GetLocation();
    auto* game = new MiniGame("toy", level.GetWindow()); // the window tree deletes it
    game->SetState(FORM_STATE_WORKING);
    LocationTestAccess::WaitGame(level) = game;
    LocationObject* door = level.FindObject("door");
    ASSERT_NE(door, nullptr);
    door->StartShow();

    HintDialog phrase({Phrase{"hero", u"Look."}});
    phrase.Start();
    ASSERT_NE(HintWindow::Instance()->m_dialog, nullptr);
    Run();
    EXPECT_EQ(game->m_state, FORM_STATE_HELD);
    EXPECT_GT(door->m_fade, 0.0f) << "the scene held still";
    HintWindow::Instance()->SetDialog(nullptr);
    Run();
    EXPECT_EQ(game->m_state, FORM_STATE_WORKING);
    LocationTestAccess::WaitGame(level) = nullptr;
    SetMiniGameHost(nullptr);
}

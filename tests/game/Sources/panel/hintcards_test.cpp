// The amulet and medallion cards: their flights, the profile flags their completions set, and the lion's
// amulet given back, in a location with a lion and in one without; the hint buttons, their flights and
// the hint arrows.
#include "engine/model/model_fixtures.h"
#include "engine/sound/sound_fixtures.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/location/itemsearchresult.h"
#include "game/Sources/panel/panel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The game logic as the hint buttons see it: the level it holds and its hint's target.
class HintOwner : public GamePanelOwner {
public:
    bool ShowHintEffect(GUIWindow*, cVector3& target) override {
        SearchEntry entry;
        if (!m_location || !FindHintTarget(*m_location, entry))
            return false;
        target = entry.m_point;
        GamePanel::Existing()->ShowItemHint(entry.m_use_item, target, nullptr);
        return true;
    }
    void SaveGame() override {}
    void FadeToMenu() override {}
    void PlayStage(const std::vector<std::string>&, bool) override {}
    int CurrentLocationIndex() const override { return 0; }
    Location* GetLocation() const override { return m_location; }
    void StartISpy() override {}
    Location* m_location = nullptr;
};

} // namespace

class HintCardsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        WritePanelContent({"key"});
        // Square hint buttons, and arrows with the two-frame animation "anim".
        std::string models = "<models>";
        std::string form = "<form><window name=\"inventory\"/>";
        for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i) {
            const std::string name = "hint_" + std::to_string(i);
            WriteSquare("data/gui/game_panel/game_panel/" + name + ".mlf");
            models += "<model name=\"" + name + "\"/>";
            form += "<window name=\"" + name + "\" model=\"" + name + "\"/>";
        }
        // The map and lens buttons carry pictures of their own.
        for (const char* name : {"map", "get_hint"}) {
            WriteSquare("data/gui/game_panel/game_panel/" + std::string(name) + ".mlf");
            models += "<model name=\"" + std::string(name) + "\"/>";
            form += "<window name=\"" + std::string(name) + "\" model=\"" + name + "\"/>";
        }
        for (const char* name : {"hint_arrow_0", "hint_arrow_1"}) {
            const std::string file = m_scratch.System("data/gui/game_panel/game_panel/" + std::string(name) + ".mlf");
            EXPECT_TRUE(WriteModelListFile(MorphTriangle(), file));
            models +=
                "<model name=\"" + std::string(name) + "\"><state name=\"anim\" frames=\"5 6\" speed=\"0.5\"/></model>";
            form += "<window name=\"" + std::string(name) + "\" model=\"" + name + "\"/>";
        }
        for (const char* name : {"medalion_half", "medalion_full", "amulet"})
            form += "<window name=\"" + std::string(name) + "\"/>";
        form = "<list><resource name=\"gui\\game_panel\\game_panel\" type=\"form\">" + models + "</models>" + form;
        WriteFile("data/gui/game_panel.resource", form + "</form></resource></list>");
        const soundtest::Bytes wav = soundtest::Wav(soundtest::WavFormat(), soundtest::Bytes(400, 0));
        for (const char* name : {"success", "menu_click", "click"})
            WriteFile("data/audio/game/" + std::string(name) + ".wav", std::string(wav.begin(), wav.end()));
        cSoundResource::RegisterType();
        // A room whose item b can be taken, and one where nothing is left to do.
        WriteLocation("f", "room", {"i_a", "i_b"}, "onload\n    enable b\nclick\n    [b] addinventory key\n");
        WriteLocation("f", "idle", {"i_a", "i_b"}, "onload\n    enable b\n");
        WriteLocation("f", "lion_room", {"i_a", "i_lion"}, "onload\n    enable lion\n");
        m_manager->AddGroup("data");
        m_group_added = true;
        m_panel = new GamePanel(); // the singleton list deletes it
        SetLocationPanel(m_panel);
        m_panel->Activate();
        m_panel->SetGameLogic(&m_owner);
    }
    // The location, the hints as given and the buttons shown for them.
    Location* Room(int hints, const char* name = "room") {
        m_locations.push_back(std::make_unique<Location>("f", name, nullptr));
        Location* room = m_locations.back().get();
        Place(*room);
        for (const auto& object : room->GetObjects())
            object->m_enabled = true;
        m_owner.m_location = room;
        m_profile.m_progress.m_hints = hints;
        m_panel->LoadFromProfile();
        return room;
    }
    // Plays started from the sound so far.
    static int Plays(const cSoundResource* sound) {
        const auto& instances = cSoundPlayer::Instance()->m_instances;
        return static_cast<int>(std::count_if(instances.begin(), instances.end(), [&](cSoundInstance* instance) {
            return sound && instance->GetResource() == sound;
        }));
    }
    HintOwner m_owner;
    bool Shown(const char* name) const { return m_panel->GetForm()->FindChild(name)->m_visible; }
    GamePanel* m_panel = nullptr;
};

TEST_F(HintCardsTest, MedallionCardsFlyAndRecordTheirFlags) {
    const GameProgress& progress = m_profile.m_progress;
    m_panel->AddCard("add_locket_half", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_EQ(m_panel->GetFlights().Count(), 1u);
    EXPECT_FALSE(progress.m_medallion_half);
    Land(*m_panel);
    EXPECT_TRUE(progress.m_medallion_half);
    EXPECT_TRUE(Shown("medalion_half"));

    // Taking the half away is at once, without a flight; the whole medallion flies in.
    m_panel->AddCard("remove_locket_half", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_TRUE(m_panel->GetFlights().Empty());
    EXPECT_FALSE(progress.m_medallion_half);
    EXPECT_FALSE(Shown("medalion_half"));
    m_panel->AddCard("add_locket", cVector3(500, 400, 0), 1, nullptr);
    Land(*m_panel);
    EXPECT_TRUE(progress.m_medallion_full);
    EXPECT_TRUE(Shown("medalion_full"));

    m_panel->AddCard("add_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    Land(*m_panel);
    EXPECT_TRUE(progress.m_amulet);
}

// The map and lens cards fly their buttons' own pictures, growing as they go, not the clicked object; the
// map card gives its button full colour at once.
TEST_F(HintCardsTest, TheMapAndLensCardsFlyTheirButtonsPicturesGrowing) {
    const ModelInstance* clicked = Room(0)->FindObject("b")->m_model;
    ASSERT_NE(clicked, nullptr);
    const GameProgress& progress = m_profile.m_progress;
    const struct {
        const char* card;
        GUIWindow* button;
        const bool* found;
    } cards[] = {{"add_map", m_panel->GetHintCards().GetMapButton(), &progress.m_map_found},
                 {"add_lens", m_panel->GetHintCards().GetLensButton(), &progress.m_get_hint_found}};
    for (const auto& c : cards) {
        SCOPED_TRACE(c.card);
        ASSERT_NE(c.button, nullptr);
        ASSERT_NE(c.button->m_visual.m_main, nullptr);
        c.button->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
        m_panel->AddCard(c.card, cVector3(500, 400, 0), 1, clicked);
        ASSERT_EQ(m_panel->GetFlights().Count(), 1u);
        const FlyItem& flight = m_panel->GetFlights().At(m_panel->GetFlights().Count() - 1);
        ASSERT_NE(flight.m_model, nullptr);
        EXPECT_EQ(flight.m_model->m_model.Get(), c.button->m_visual.m_main->m_model.Get());
        EXPECT_TRUE(flight.m_grow);
        if (c.button == m_panel->GetHintCards().GetMapButton()) {
            EXPECT_EQ(c.button->m_visual.GetColor().a, 1.0f);
        }
        Land(*m_panel);
        EXPECT_TRUE(*c.found);
        EXPECT_TRUE(c.button->m_visible);
        EXPECT_EQ(c.button->m_visual.GetColor().a, 1.0f);
    }
}

TEST_F(HintCardsTest, TheAmuletWithoutALionIsAnErrorAndFliesNowhere) {
    m_profile.m_progress.m_amulet = true;
    m_panel->AddCard("remove_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_TRUE(m_panel->GetFlights().Empty());
    EXPECT_FALSE(m_profile.m_progress.m_amulet);
}

TEST_F(HintCardsTest, TheAmuletLeavesThePanelForTheLionWhoThenWearsIt) {
    LocationObject* lion = Room(0, "lion_room")->FindObject("lion");
    ASSERT_NE(lion, nullptr);
    lion->SetShown(false);
    m_panel->AddCard("add_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    Land(*m_panel);
    ASSERT_TRUE(Shown("amulet"));

    m_panel->AddCard("remove_lion_amulet", cVector3(500, 400, 0), 1, nullptr);
    EXPECT_FALSE(m_profile.m_progress.m_amulet);
    EXPECT_FALSE(Shown("amulet")); // its flying copy takes its place
    ASSERT_EQ(m_panel->GetFlights().Count(), 1u);
    const cVector3 to = m_panel->GetFlights().At(0).m_destination;
    const cVector3 centre = lion->GetBoundsCentre();
    EXPECT_FLOAT_EQ(to.x, centre.x);
    EXPECT_FLOAT_EQ(to.y, centre.y + 9.0f);
    EXPECT_FALSE(lion->IsShown());
    Land(*m_panel);
    EXPECT_TRUE(lion->IsShown());
}

TEST_F(HintCardsTest, AHintFliesToTheFirstTargetAndTheArrowPointsThere) {
    Location* room = Room(2);
    const cVector3 target = room->FindObject("b")->GetBoundsCentre();
    GUIWindow* button = m_panel->GetHintCards().GetHintButtons()[1];
    ASSERT_TRUE(button->m_visible);
    m_panel->GetHintCards().OnHintButton(reinterpret_cast<uintptr_t>(button));
    EXPECT_EQ(m_profile.m_progress.m_hints, 1);
    EXPECT_FALSE(button->m_visible);
    ASSERT_EQ(m_panel->GetFlights().Count(), 1u);
    GUIWindow* arrow = m_panel->GetHintCards().GetHintArrows()[0];
    EXPECT_TRUE(arrow->m_visible);
    EXPECT_FLOAT_EQ(arrow->m_world.At(3, 0), target.x);
    EXPECT_FLOAT_EQ(arrow->m_world.At(3, 1), target.y);
    EXPECT_FALSE(m_panel->GetHintCards().GetHintArrows()[1]->m_visible); // no inventory item is to be used
    Land(*m_panel);
    EXPECT_EQ(m_profile.m_progress.m_hints, 1); // the flight adds nothing back
}

TEST_F(HintCardsTest, AHintWithNothingToDoSpendsNothingAndCheatsKeepTheLast) {
    Room(2, "idle");
    m_panel->GetHintCards().OnHintButton(reinterpret_cast<uintptr_t>(m_panel->GetHintCards().GetHintButtons()[1]));
    EXPECT_EQ(m_profile.m_progress.m_hints, 2);
    EXPECT_TRUE(m_panel->GetFlights().Empty());

    Room(1);
    m_profile.m_cheat_mode = true;
    m_panel->GetHintCards().OnHintButton(reinterpret_cast<uintptr_t>(m_panel->GetHintCards().GetHintButtons()[0]));
    EXPECT_EQ(m_profile.m_progress.m_hints, 1);
    EXPECT_TRUE(m_panel->GetHintCards().GetHintButtons()[0]->m_visible);
    EXPECT_EQ(m_panel->GetFlights().Count(), 1u);
}

TEST_F(HintCardsTest, AUsedHintClicksAndAHintArrivingSoundsSuccess) {
    ASSERT_NE(m_panel->GetHintCards().GetMenuClickSound(), nullptr);
    ASSERT_NE(m_panel->GetHintCards().GetSuccessSound(), nullptr);
    // A used hint plays the menu click, with a target or without one, and never the plain click.
    Room(2);
    m_panel->GetHintCards().OnHintButton(reinterpret_cast<uintptr_t>(m_panel->GetHintCards().GetHintButtons()[1]));
    Land(*m_panel);
    Room(2, "idle");
    m_panel->GetHintCards().OnHintButton(reinterpret_cast<uintptr_t>(m_panel->GetHintCards().GetHintButtons()[1]));
    EXPECT_EQ(Plays(m_panel->GetHintCards().GetMenuClickSound()), 2);
    EXPECT_EQ(Plays(m_panel->GetISpyControl().GetClickSound()), 0);
    EXPECT_EQ(Plays(m_panel->GetHintCards().GetSuccessSound()), 0); // the spent hint's flight lands without it

    // A hint card lands in the first free button, shown in full colour, with the success sound.
    GUIWindow* third = m_panel->GetHintCards().GetHintButtons()[2];
    third->SetColor(1.0f, 1.0f, 1.0f, 0.25f);
    m_panel->AddCard("add_hint", cVector3(500, 400, 0), 1, nullptr);
    Land(*m_panel);
    EXPECT_EQ(m_profile.m_progress.m_hints, 3);
    EXPECT_TRUE(third->m_visible);
    EXPECT_FLOAT_EQ(third->m_visual.GetColor().a, 1.0f);
    EXPECT_EQ(Plays(m_panel->GetHintCards().GetSuccessSound()), 1);

    // A won hint flying into its button sounds the same and leaves the count alone.
    GUIWindow* fourth = m_panel->GetHintCards().GetHintButtons()[3];
    FlyItemHandlers().at(FLY_HINT_BUTTON)(ProgressEntry{"", 3, "", FLY_HINT_BUTTON});
    EXPECT_TRUE(fourth->m_visible);
    EXPECT_EQ(m_profile.m_progress.m_hints, 3);
    EXPECT_EQ(Plays(m_panel->GetHintCards().GetSuccessSound()), 2);
}

namespace {

cVector3 ButtonCentre(GUIWindow* button) {
    button->m_visual.m_main->UpdateBoundingBox();
    return button->m_visual.m_main->m_bounds.m_center;
}

} // namespace

TEST_F(HintCardsTest, HintsWonFlyIntoTheFreeButtonsAndShowThemOnArrival) {
    Room(1);
    // A search paid two hints: hint_1 and hint_2 get a flight each, in place, and stay hidden meanwhile.
    m_profile.m_progress.m_hints = 3;
    m_panel->UpdateHintButtons();
    m_panel->UpdateHintButtons(); // a button awaiting its hint gets no second flight
    ASSERT_EQ(m_panel->GetFlights().Count(), 2u);
    for (int i = 0; i < 2; ++i) {
        const FlyItem& flight = m_panel->GetFlights().At(i);
        GUIWindow* button = m_panel->GetHintCards().GetHintButtons()[i + 1];
        const cVector3 centre = ButtonCentre(button);
        EXPECT_EQ(flight.m_record.m_kind, FLY_HINT_BUTTON);
        EXPECT_EQ(flight.m_record.m_value, i + 1);
        EXPECT_FLOAT_EQ(flight.m_origin.x, centre.x);
        EXPECT_FLOAT_EQ(flight.m_destination.x, centre.x);
        EXPECT_FALSE(button->m_visible);
    }
    Land(*m_panel);
    for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
        EXPECT_EQ(m_panel->GetHintCards().GetHintButtons()[i]->m_visible, i < 3) << i;
    EXPECT_EQ(m_profile.m_progress.m_hints, 3);
    EXPECT_EQ(Plays(m_panel->GetHintCards().GetSuccessSound()), 2);

    // Fewer hints hide buttons from the first upward, at once.
    m_profile.m_progress.m_hints = 1;
    m_panel->UpdateHintButtons();
    EXPECT_TRUE(m_panel->GetFlights().Empty());
    for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
        EXPECT_EQ(m_panel->GetHintCards().GetHintButtons()[i]->m_visible, i == 2) << i;
}

// A card won while the panel is off the screen (a walk resumed as the level is entered, before the panel
// shows) still goes to the first free button.
TEST_F(HintCardsTest, AHintCardWonWhileThePanelIsHiddenFillsTheFirstFreeButton) {
    Room(2);
    m_panel->Deactivate();
    m_panel->AddCard("add_hint", cVector3(500, 400, 0), 1, nullptr);
    ASSERT_EQ(m_panel->GetFlights().Count(), 1u);
    EXPECT_EQ(m_panel->GetFlights().At(0).m_record.m_value, 2);
    m_panel->Activate();
    Land(*m_panel);
    EXPECT_EQ(m_profile.m_progress.m_hints, 3);
    for (int i = 0; i < GamePanel::HINT_BUTTONS; ++i)
        EXPECT_EQ(m_panel->GetHintCards().GetHintButtons()[i]->m_visible, i < 3) << i;
}

TEST_F(HintCardsTest, AHintCardWithEveryButtonShownFliesToItsOriginAndKeepsFive) {
    Room(GamePanel::HINT_BUTTONS);
    const cVector3 origin(500, 400, 0);
    m_panel->AddCard("add_hint", origin, 1, nullptr);
    ASSERT_EQ(m_panel->GetFlights().Count(), 1u);
    const FlyItem& flight = m_panel->GetFlights().At(0);
    EXPECT_EQ(flight.m_record.m_kind, FLY_ADD_HINT);
    EXPECT_EQ(flight.m_record.m_value, 0);
    EXPECT_FLOAT_EQ(flight.m_destination.x, origin.x);
    EXPECT_FLOAT_EQ(flight.m_destination.y, origin.y);
    ASSERT_NE(flight.m_model, nullptr); // the first button's picture
    EXPECT_EQ(flight.m_model->m_model.Get(),
              m_panel->GetHintCards().GetHintButtons()[0]->m_visual.m_main->m_model.Get());
    Land(*m_panel);
    EXPECT_EQ(m_profile.m_progress.m_hints, GamePanel::MAX_HINTS);
    EXPECT_TRUE(m_panel->GetHintCards().GetHintButtons()[0]->m_visible);
    EXPECT_EQ(Plays(m_panel->GetHintCards().GetSuccessSound()), 1);
}

TEST_F(HintCardsTest, AHintArrivingPastAnyLimitKeepsFive) {
    Room(GamePanel::HINT_BUTTONS);
    for (const int32_t held : {GamePanel::MAX_HINTS, INT32_MAX}) {
        m_profile.m_progress.m_hints = held;
        m_panel->GetHintCards().AddHint(ProgressEntry{"", 0, "", FLY_ADD_HINT});
        EXPECT_EQ(m_profile.m_progress.m_hints, GamePanel::MAX_HINTS) << held;
    }
}

TEST_F(HintCardsTest, TheArrowsStartTransparentWithTheirAnimationLooping) {
    for (GUIWindow* arrow : m_panel->GetHintCards().GetHintArrows()) {
        ASSERT_NE(arrow, nullptr);
        EXPECT_FLOAT_EQ(arrow->m_visual.GetColor().a, 0.0f);
        const AnimationPlayer& player = arrow->m_visual.m_main->m_player;
        EXPECT_EQ(player.m_name, "anim");
        EXPECT_TRUE(player.m_playing);
        EXPECT_TRUE(player.m_animations.at("anim").loop);
    }
}

#include "game/Sources/location/location.h"

#include "engine/core/files/memorystream.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/location/location_fixture.h"
#include "game/Sources/profile/locationstate.h"
#include "gui/include/guistatic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The room's script opens the close-up on a click on a; each reaches an object of the other by a path.
const char* const ROOM_SCRIPT = "onload\n"
                                "    flashhide closeup.y\n"
                                "        enable a\n"
                                "click\n"
                                "    [a] showlocation closeup\n"
                                "        enable c\n";
const char* const CLOSEUP_SCRIPT = "onload\n"
                                   "    flashhide parent.b\n"
                                   "        enable y\n";

// The profile as its writer stores it in the player's file.
std::string SavedBytes(PlayerProfile& profile) {
    cMemoryStream out;
    profile.Write(out);
    return std::string(out.GetData(), out.GetData() + out.GetSize());
}

} // namespace

class LocationLoad : public LocationTest {
protected:
    void WriteRoomAndCloseup() {
        WriteLocation("f", "room", {"i_a", "i_b", "i_c", "i_a_a"}, ROOM_SCRIPT);
        WriteLocation("f", "closeup", {"f_frame", "i_y"}, CLOSEUP_SCRIPT);
    }
};

TEST_F(LocationLoad, ObjectsTakeKindsOverlaysAndScriptNames) {
    WriteLocation("f", "room", {"i_key", "b_door", "f_photo", "x_odd", "i_key_a"},
                  "onload\n    enable key door\nclick\n    [key] showlocation _hall\n");
    Location* room = Open("f", "room");
    ASSERT_EQ(room->GetObjects().size(), 4u);
    EXPECT_EQ(room->FindObject("key")->m_kind, LocationObject::KIND_ITEM);
    EXPECT_EQ(room->FindObject("door")->m_kind, LocationObject::KIND_ZONE);
    EXPECT_EQ(room->FindObject("photo")->m_kind, LocationObject::KIND_PICTURE);
    EXPECT_EQ(room->FindObject("odd")->m_kind, LocationObject::KIND_ITEM);
    ASSERT_NE(room->FindObject("key")->m_overlay, nullptr);
    EXPECT_EQ(room->FindObject("key")->m_overlay->m_colour.a, 0.0f);
    EXPECT_EQ(room->GetScriptObjects().size(), 2u);
    EXPECT_TRUE(room->GetChildren().empty()); // "_hall" names a top-level location
    for (const char* dialog : {"service_no_hint", "wrong_use1", "wrong_use5", "ispy_hint", "diary_hint"})
        EXPECT_NE(room->FindHintDialog(dialog), nullptr) << dialog;
    EXPECT_TRUE(room->IsFirstVisit());
    EXPECT_EQ(room->GetResult(), "");
    room->SetActive(true, false);
    EXPECT_EQ(room->GetResult(), "wait");
    EXPECT_TRUE(room->FindObject("key")->m_model->IsVisible());
    room->SetActive(false, false);
    EXPECT_EQ(room->GetResult(), "");
    EXPECT_FALSE(room->FindObject("key")->m_model->IsVisible());
}

// The close-up's onload runs in the restricted pass at the room's load and again in full at its first
// update; paths reach objects of the parent and of the child.
TEST_F(LocationLoad, PathsReachParentAndChildAndACloseupEndsOnAClickOutside) {
    WriteRoomAndCloseup();
    Location* room = Open("f", "room");
    Location* closeup = room->FindChild("closeup");
    ASSERT_NE(closeup, nullptr);
    EXPECT_EQ(room->FindObject("b")->m_state, LocationObject::STATE_HIDDEN);
    EXPECT_TRUE(closeup->FindObject("y")->m_enabled);
    ScriptNode* closeup_onload = closeup->GetRoot()->m_children.at(0);
    EXPECT_FALSE(closeup_onload->m_done); // the restricted pass runs the block's children only
    Place(*room);
    Place(*closeup);
    room->SetActive(true, true);

    Move(1000, CLIENT_Y);
    Step(*room, 1000, CLIENT_Y, false);
    EXPECT_EQ(closeup->FindObject("y")->m_state, LocationObject::STATE_HIDDEN);
    EXPECT_TRUE(room->FindObject("a")->m_enabled);

    Click(*room, 0);
    EXPECT_EQ(room->GetWaitChild(), closeup);
    EXPECT_TRUE(closeup->IsActive());
    EXPECT_TRUE(closeup_onload->m_done); // its full onload ran in its first update

    // A press on the close-up's frame keeps it; a press outside it ends it, and the room resumes.
    Click(*room, 0);
    EXPECT_TRUE(closeup->IsActive());
    Click(*room, -1);
    EXPECT_FALSE(closeup->IsActive());
    Step(*room, 1000, CLIENT_Y, false);
    EXPECT_EQ(room->GetWaitChild(), nullptr);
    EXPECT_TRUE(room->FindObject("c")->m_enabled);
    EXPECT_EQ(room->GetPosition(), room->GetRoot());
}

// The tooltip of the object under the cursor hides while the journal lies over the scene, and at once when
// the object's click opens a mini-game.
TEST_F(LocationLoad, TheTooltipHidesUnderTheJournalAndAGame) {
    WriteLocation("f", "room", {"i_phone", "i_cup"}, "onload\n    enable phone cup\nclick\n    [phone] game plain\n");
    Location* room = Open("f", "room");
    Place(*room);
    room->SetActive(true, true);
    const auto rest_on = [&](int i) {
        Move(ClientX(i), CLIENT_Y);
        Step(*room, ClientX(i), CLIENT_Y, false);
        Step(*room, ClientX(i), CLIENT_Y, false);
    };
    rest_on(1);
    EXPECT_TRUE(room->GetTooltip()->m_visible) << "over the cup";
    m_panel.m_journal = true;
    Step(*room, ClientX(1), CLIENT_Y, false);
    EXPECT_FALSE(room->GetTooltip()->m_visible) << "under the journal";
    m_panel.m_journal = false;

    rest_on(0);
    EXPECT_TRUE(room->GetTooltip()->m_visible) << "over the phone";
    Step(*room, ClientX(0), CLIENT_Y, true);
    Step(*room, ClientX(0), CLIENT_Y, false);
    ASSERT_NE(room->GetWaitGame(), nullptr);
    EXPECT_FALSE(room->GetTooltip()->m_visible) << "under the game its click opened";
}

TEST_F(LocationLoad, SaveAndRestoreRoundTripByteExactWithChildren) {
    WriteRoomAndCloseup();
    Location* room = Open("f", "room");
    Place(*room);
    room->SetActive(true, true);
    Move(1000, CLIENT_Y);
    Step(*room, 1000, CLIENT_Y, false);
    room->FindObject("c")->StartShow();
    room->FindObject("a")->m_enabled = false;
    room->SaveStates();
    ASSERT_EQ(m_profile.m_locations.size(), 2u);
    const std::string saved = SavedBytes(m_profile);

    m_locations.clear();
    Location* again = Open("f", "room");
    EXPECT_FALSE(again->IsFirstVisit());
    EXPECT_FALSE(again->FindChild("closeup")->IsFirstVisit());
    EXPECT_EQ(again->FindObject("c")->m_state, LocationObject::STATE_SHOWING);
    EXPECT_EQ(again->FindChild("closeup")->FindObject("y")->m_state, LocationObject::STATE_HIDDEN);
    EXPECT_TRUE(again->IsActive());
    again->SaveStates();
    EXPECT_EQ(SavedBytes(m_profile), saved);

    // No onload runs in a restored location.
    Step(*again, 1000, CLIENT_Y, false);
    EXPECT_FALSE(again->FindObject("a")->m_enabled);
}

TEST_F(LocationLoad, RestoreIgnoresUnknownObjectsAndAStrayNodeIndex) {
    WriteLocation("f", "room", {"i_a"}, "onload\n    enable a\n");
    LocationState state;
    state.m_name = "room";
    state.m_folder = "f";
    state.m_script_node = 999;
    state.m_objects = {ObjectState{"ghost", true, true, 1.0f, 2}, ObjectState{"a", true, true, 0.0f, 0}};
    state.m_active = true;
    m_profile.m_locations.push_back(state);
    Location* room = Open("f", "room");
    EXPECT_EQ(room->GetPosition(), room->GetRoot());
    EXPECT_EQ(room->FindObject("a")->m_state, LocationObject::STATE_HIDDEN);
    EXPECT_EQ(room->FindObject("ghost"), nullptr);
    EXPECT_EQ(room->GetResult(), "wait");
}

TEST_F(LocationLoad, DeletingALocationDropsItsRunningDialog) {
    LocationTexts::Instance()->m_root_table.m_children["room"].m_phrases["no_hint_text"] = {Phrase{"hero", u"Hm."}};
    WriteLocation("f", "room", {"i_a"}, "onload\n    enable a\n");
    Location* room = Open("f", "room");
    room->ShowHintDialog("service_no_hint");
    EXPECT_EQ(HintWindow::Instance()->m_dialog, room->FindHintDialog("service_no_hint"));
    m_locations.clear();
    EXPECT_EQ(HintWindow::Instance()->m_dialog, nullptr);
}

// A card no part of the game takes does nothing: the command says so, naming the script and the card.
TEST_F(LocationLoad, AnUnknownCardIsLoggedWithItsScript) {
    WriteLocation("f", "room", {"i_a"}, "onload\n    addcard add_hnt add_hint picture_0_2 play_gui\\comics\\c\n");
    Location* room = Open("f", "room");
    room->SetActive(true, true);
    testing::internal::CaptureStderr();
    Step(*room, 1000, CLIENT_Y, false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("script levels\\f\\room"), std::string::npos) << log;
    EXPECT_NE(log.find("addcard add_hnt is no card of the panel, the stage or the journal"), std::string::npos) << log;
    for (const char* card : {"add_hint", "picture_0_2", "play_gui"})
        EXPECT_EQ(log.find("addcard " + std::string(card) + " is no card"), std::string::npos) << card << ": " << log;
}

TEST_F(LocationLoad, ObjectCommandsOnMissingNamesAreLoggedAndTheLocationGoesOn) {
    WriteLocation("f", "room", {"i_a"}, "onload\n    flashhide ghost nowhere.a\n        enable a\n");
    Location* room = Open("f", "room");
    room->SetActive(true, true);
    testing::internal::CaptureStderr();
    Step(*room, 1000, CLIENT_Y, false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("item ghost not found"), std::string::npos) << log;
    EXPECT_NE(log.find("nowhere location not found"), std::string::npos) << log;
    EXPECT_TRUE(room->FindObject("a")->m_enabled);
}

// A game name that no puzzle or document answers makes an empty mini-game: the load says so, naming the script.
TEST_F(LocationLoad, AnUnknownGameIsLoggedWithItsScript) {
    WriteLocation("f", "room", {"i_a", "i_b"}, "onload\nclick\n    [a] game phon\n    [b] game clock\n");
    testing::internal::CaptureStderr();
    Open("f", "room");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("script levels\\f\\room"), std::string::npos) << log;
    EXPECT_NE(log.find("game phon names no puzzle or document of the game"), std::string::npos) << log;
    EXPECT_EQ(log.find("game clock names no"), std::string::npos) << log;
}

// A script that opens its own location or an ancestor as a child would nest without end: each is built
// once, and the child naming an ancestor is refused with an entry naming the script.
TEST_F(LocationLoad, AChildNamingItselfOrAnAncestorIsRefused) {
    WriteLocation("f", "room", {"i_a", "i_b"},
                  "onload\nclick\n    [a] showlocation room\n    [b] showlocation closeup\n");
    WriteLocation("f", "closeup", {"i_y", "i_z"},
                  "onload\nclick\n    [y] showmodallocation room\n    [z] hidelocation closeup\n");
    testing::internal::CaptureStderr();
    Location* room = Open("f", "room");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(room->GetChildren().size(), 1u);
    Location* closeup = room->FindChild("closeup");
    ASSERT_NE(closeup, nullptr);
    EXPECT_TRUE(closeup->GetChildren().empty());
    for (const char* entry : {"script levels\\f\\room opens room, a location that holds it",
                              "script levels\\f\\closeup opens room, a location that holds it",
                              "script levels\\f\\closeup opens closeup, a location that holds it"})
        EXPECT_NE(log.find(entry), std::string::npos) << log;
}

// Close-ups that open each other without a cycle, c<i> opening c<i+1> and c<i+2>: every path through them
// is a copy of its own, 4180 of them for 16 close-ups. The level builds as many as it may and says so once,
// naming the script that reached the bound.
TEST_F(LocationLoad, ATreeOfCloseUpsBuildsBoundedLocations) {
    constexpr int CLOSEUPS = 16;
    auto opens = [](int i) {
        std::string script = "onload\nclick\n";
        for (int next : {i + 1, i + 2})
            if (next <= CLOSEUPS)
                script +=
                    "    [" + std::string(next == i + 1 ? "a" : "b") + "] showlocation c" + std::to_string(next) + "\n";
        return script;
    };
    WriteLocation("f", "room", {"i_a", "i_b"}, opens(0));
    for (int i = 1; i <= CLOSEUPS; ++i)
        WriteLocation("f", "c" + std::to_string(i), {"i_a", "i_b"}, opens(i));
    testing::internal::CaptureStderr();
    Location* room = Open("f", "room");
    const std::string log = testing::internal::GetCapturedStderr();

    std::function<size_t(const Location&)> count = [&](const Location& location) {
        size_t built = 1;
        for (const auto& [name, child] : location.GetChildren())
            built += count(*child);
        return built;
    };
    EXPECT_EQ(count(*room), Location::MAX_LEVEL_LOCATIONS);
    ASSERT_NE(room->FindChild("c1"), nullptr);
    const std::string entry = "the level holds " + std::to_string(Location::MAX_LEVEL_LOCATIONS) + " locations already";
    const size_t at = log.find(entry);
    ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_EQ(log.find(entry, at + 1), std::string::npos) << "one entry for the level";
    EXPECT_NE(log.rfind("Error: script levels\\f\\c", at), std::string::npos);
}

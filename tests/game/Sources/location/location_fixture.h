// Test fixture for locations: the window tree on the recording device over a content folder, with scenes
// of unit squares written by the model-list writer and scripts compiled by the script compiler, a current
// profile in memory and a panel whose hand the test fills.
#pragma once

#include "engine/core/maths/random.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationobject.h"
#include "game/Sources/location/locationpanel.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
#include "gui/sources/resources/scene_fixture.h"
#include "tools/scriptc/scriptcompiler.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FakePanel : public LocationPanel {
public:
    std::string GetHandItem() const override { return m_hand; }
    uint32_t GetHandCount() const override { return m_count; }
    void SetItemInHand(const std::string& name, uint32_t count) override {
        m_hand = name;
        m_count = count;
    }
    bool HasFlyingItems() const override { return m_flying; }
    bool IsJournalOrMapVisible() const override { return m_journal; }
    std::string m_hand;
    uint32_t m_count = 0;
    bool m_flying = false;
    bool m_journal = false;
};

// The state of a location that a test sets up and no operation of the location sets.
class LocationTestAccess {
public:
    static std::map<std::string, MiniGame*>& Games(Location& location) { return location.m_games; }
    static MiniGame*& WaitGame(Location& location) { return location.m_wait_game; }
    static std::string& LastClick(Location& location) { return location.m_last_click; }
};

class LocationTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LocationResource::RegisterType();
        GUIWindow* user = GUIWindowManager::Instance()->GetWindow("user");
        GUIWindowManager::Instance()->RegisterWindow("game_logic", new GUIWindow("game_logic", user));
        GUIWindowManager::Instance()->RegisterWindow("hint_window", new GUIWindow("hint_window", user));
        LocationTexts::Instance();
        SetCurrentPlayerProfile(&m_profile);
        SetLocationPanel(&m_panel);
        SetRandomSeed(0);
    }
    void TearDown() override {
        m_locations.clear();
        SetLocationPanel(nullptr);
        SetCurrentPlayerProfile(nullptr);
        SceneTest::TearDown();
    }

    // A location "levels\<folder>\<name>": its scene of unit squares named by the model names (prefix,
    // "_", name), and its script compiled from the text form.
    void WriteLocation(const std::string& folder, const std::string& name, const std::vector<std::string>& models,
                       const std::string& script) {
        std::string list = "<list><resource name=\"levels\\" + folder + "\\" + name + "\" type=\"scene\"><models>";
        for (const std::string& model : models) {
            list += "<model name=\"" + model + "\"/>";
            WriteSquare("data/levels/" + folder + "/" + name + "/" + model + ".mlf");
        }
        list += "</models></resource></list>";
        WriteFile("data/levels/" + folder + "/" + name + ".resource", list);
        std::string cnf;
        std::string listing;
        std::vector<std::string> errors;
        ASSERT_TRUE(scriptc::CompileScript(script, cnf, listing, errors)) << (errors.empty() ? "" : errors[0]);
        WriteFile("data/levels/" + folder + "/" + name + ".cnf", cnf);
    }

    // The resources are found once the folder is complete.
    Location* Open(const std::string& folder, const std::string& name) {
        if (!m_group_added) {
            m_manager->AddGroup("data");
            m_group_added = true;
        }
        m_locations.push_back(std::make_unique<Location>(folder, name, nullptr));
        return m_locations.back().get();
    }

    // Puts the objects' squares side by side, 100 GUI units wide, the first at x 100, all at y 300.
    static void Place(Location& location) {
        float x = 100.0f;
        for (const auto& object : location.GetObjects()) {
            object->m_model->m_world = cMatrix4::FromPositionScale(cVector3(x, 300.0f, 0.0f), cVector3(100, 100, 1));
            object->m_model->UpdateBoundingBox();
            x += 200.0f;
        }
    }
    // The client point over the centre of the object at position i of Place.
    static int ClientX(int i) { return 150 + 200 * i; }
    static constexpr int CLIENT_Y = 768 - 350;

    // One frame: the input, the GUI, then the location, with the mouse at (x, y) and the button as given.
    void Step(Location& location, int x, int y, bool button, float dt = 0.1f) {
        Frame(x, y, button);
        location.Update(dt);
    }
    // A GUI frame that only moves the cursor: the pick ray follows the cursor one GUI frame later.
    void Move(int x, int y) { Frame(x, y, false); }
    // The cursor moved over object i (off every object for i < 0), then a press and a release there.
    void Click(Location& location, int i, float dt = 0.1f) {
        const int x = i < 0 ? 1000 : ClientX(i);
        Move(x, CLIENT_Y);
        Step(location, x, CLIENT_Y, true, dt);
        Step(location, x, CLIENT_Y, false, dt);
    }

    // Every object in name order as name, state and "+" when enabled, then the script's node and value.
    static std::string Describe(const Location& location) {
        std::map<std::string, const LocationObject*> by_name;
        for (const auto& object : location.GetObjects())
            by_name[object->m_name] = object.get();
        std::string text;
        for (const auto& [name, object] : by_name)
            text += name + std::to_string(object->m_state) + (object->m_enabled ? "+" : "-") + " ";
        return text + "@" + std::to_string(location.GetPosition()->m_index) + " " + location.GetValue();
    }

    PlayerProfile m_profile;
    FakePanel m_panel;
    bool m_group_added = false;
    std::vector<std::unique_ptr<Location>> m_locations;
};

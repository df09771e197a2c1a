// Test fixture for the map and the i-spy search windows: the window tree of GUITest, a current profile in
// memory, a manual frame clock, a panel form with item slots and a host that records what the windows
// ask of the panel and owns the search they read.
#pragma once

#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "game/Sources/map/gethintgame.h"
#include "game/Sources/map/ispyhost.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/sources/gui_fixture.h"

#include <functional>
#include <string>
#include <vector>

class RecordingHost : public ISpyHost {
public:
    const ISpySearch& GetSearch() const override { return search; }
    void OnItemFound() override { search.CountFind(); }
    void OnSearchWon() override { search.MarkWon(); }
    GetHintGame* CreateGetHintGame(const std::string& name) override {
        created.push_back(name);
        return make ? make(name) : nullptr;
    }
    void EndGetHintGame(GetHintGame* game) override { ended.push_back(game); }
    void ExitGetHintGame(GetHintGame* game) override {
        exited.push_back(game);
        if (on_exit)
            on_exit();
    }
    void ShowMisclickEffect(float, float) override { ++misclicks; }
    void ShowTutorialPointer(const std::string& text) override { shown.push_back(text); }
    void ShowReminderPointer() override {
        search.RestartReminder();
        shown.push_back("reminder");
    }
    void ShowLocationHint(const std::string& name) override { shown.push_back(name); }
    bool IsHintMapShown() const override { return hint_map_shown; }

    ISpySearch search;
    std::function<GetHintGame*(const std::string&)> make;
    std::function<void()> on_exit;
    std::vector<std::string> created;
    std::vector<GetHintGame*> ended;
    std::vector<GetHintGame*> exited;
    std::vector<std::string> shown; // tutorial pointers and hint dialogs, in order
    int misclicks = 0;
    bool hint_map_shown = false;
};

class ISpyTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        SetCurrentPlayerProfile(&m_profile);
        SetISpyHost(&m_host);
        SetRandomSeed(7);
        m_host.search.StartClock(100.0f, 20);
        m_panel_form = new GUIWindow("panel_form", user);
    }
    void TearDown() override {
        SetISpyHost(nullptr);
        SetCurrentPlayerProfile(nullptr);
        GUITest::TearDown();
    }
    // Slots "get_hint_item_00" and on of the panel form.
    void AddSlots(int count) {
        for (int i = 0; i < count; ++i)
            Quad("get_hint_item_0" + std::to_string(i), m_panel_form, 900, 40.0f * i, 10, 10);
    }
    // A search window without a form whose objects are squares of 20 units at the given GUI points.
    GetHintGame* MakeSearch(const std::vector<cVector3>& objects, const std::string& name = "location_1_1") {
        auto* game = new GetHintGame("get_hint\\location_1\\" + name, m_panel_form);
        for (size_t i = 0; i < objects.size(); ++i) {
            GUIWindow* object = Quad("object" + std::to_string(i), game, objects[i].x, objects[i].y, 20, 20);
            object->SetProperty("item", "true");
        }
        game->FindElements();
        Place();
        return game;
    }
    // One GUI frame of dt seconds with the cursor at the GUI point and the button as given.
    void Step(float dt, const cVector3& at = cVector3(1000, 700, 0), bool button = false) {
        cTimerManager::Instance()->m_frame_time = dt;
        Frame(static_cast<int>(at.x), 768 - static_cast<int>(at.y), button);
    }
    // A press and a release at the GUI point; the release frame takes dt.
    void Click(const cVector3& at, float dt = 0.0f) {
        Step(0.0f, at, true);
        Step(dt, at, false);
    }
    // The centre of a window's square as it is placed.
    static cVector3 Centre(const GUIWindow* object) {
        ModelInstance* model = object->m_visual.m_main;
        model->UpdateBoundingBox();
        return cVector3(model->m_bounds.m_center.x, model->m_bounds.m_center.y, 0.0f);
    }

    PlayerProfile m_profile;
    RecordingHost m_host;
    GUIWindow* m_panel_form = nullptr;
};

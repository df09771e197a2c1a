// Test fixture for the board puzzles: a form written into the scratch data folder whose elements carry
// models of rectangles at their places in GUI units, moving by a fixed step per animation frame; a host
// that keeps the stored values; the frame time; and frames of scripted mouse input at GUI points, each
// followed by the render pass's placement.
#pragma once

#include "engine/core/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelmanager.h"
#include "game/minigames/minigame.h"
#include "game/minigames/minigamefactory.h"
#include "gui/sources/resources/scene_fixture.h"

#include <map>
#include <string>

// The game around the puzzle: keeps the stored values.
class BoardHost : public MiniGameHost {
public:
    std::string GetLocationValue(const std::string& key, const std::string& fallback) override {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    void SetLocationValue(const std::string& key, const std::string& value) override {
        values[key] = value;
        ++stores;
    }
    std::map<std::string, std::string> values;
    int stores = 0;
};

// A rectangle from (x0, y0) to (x1, y1) at depth z in frames frames, frame k moved by k x step.
inline ModelListDescription MovingRectangle(float x0, float y0, float x1, float y1, uint32_t frames = 2,
                                            cVector3 step = cVector3(0, 0, 0), float z = 0.0f) {
    ModelListDescription m;
    m.flags = MODEL_MORPH | MODEL_TRIANGLE_LIST;
    m.frame_count = frames;
    m.indices = {0, 1, 2, 0, 2, 3};
    for (uint32_t k = 0; k < frames; ++k) {
        const cVector3 d(step.x * float(k), step.y * float(k), z + step.z * float(k));
        for (const auto& corner : {std::pair{x0, y0}, std::pair{x0, y1}, std::pair{x1, y1}, std::pair{x1, y0}})
            m.vertices.push_back(At(corner.first + d.x, corner.second + d.y, d.z));
        m.boxes.push_back({{x0 + d.x, y0 + d.y, d.z}, {x1 + d.x, y1 + d.y, d.z}});
    }
    return m;
}

class BoardTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SetMiniGameHost(&host);
        SetRandomSeed(0);
        SetFrameTime(0.05f);
    }
    void TearDown() override {
        SetMiniGameHost(nullptr);
        SceneTest::TearDown();
    }

    static void SetFrameTime(float seconds) { cTimerManager::Instance()->m_frame_time = seconds; }

    void BeginForm(const std::string& form) {
        m_form = form;
        m_models.clear();
        m_elements.clear();
    }
    // An element without a model; attributes as XML text.
    void Element(const std::string& name, const std::string& attributes = "") {
        m_elements += "<window name=\"" + name + "\" " + attributes + "/>";
    }
    // An element with a model of that rectangle and its animations (XML "state" elements).
    void Element(const std::string& name, const ModelListDescription& model, const std::string& states = "",
                 const std::string& attributes = "") {
        std::string path = m_form;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        const std::filesystem::path file = m_scratch.System("data/" + path + "/" + name + ".mlf");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(WriteModelListFile(model, file.string()));
        m_models += "<model name=\"" + name + "\">" + states + "</model>";
        m_elements += "<window name=\"" + name + "\" model=\"" + name + "\" " + attributes + "/>";
    }
    // Writes the form and creates the game of the key under "user".
    MiniGame* Create(const std::string& key) {
        WriteFile("data/minigames/board.resource", "<list><resource name=\"" + m_form + "\" type=\"form\"><models>" +
                                                       m_models + "</models><form>" + m_elements +
                                                       "</form></resource></list>");
        m_manager->AddGroup("data");
        game = CreateMiniGame(key, user);
        Render();
        return game;
    }
    // Shows the game and runs it into its working state, past the input guard.
    void Start() {
        game->Show();
        for (int i = 0; i < 20 && (game->m_state != FORM_STATE_WORKING || game->m_input_guard > 0); ++i)
            At(0, 0, false);
        ASSERT_EQ(game->m_state, FORM_STATE_WORKING);
        ASSERT_EQ(game->m_input_guard, 0);
    }
    GUIWindow* Child(const std::string& name) {
        GUIWindow* element = game->FindChild(name);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    ModelInstance* Model(const std::string& name) {
        GUIWindow* element = Child(name);
        return element ? element->m_visual.m_main : nullptr;
    }
    // The centre of the element's model, in GUI units.
    cVector3 CentreOf(const std::string& name) {
        ModelInstance* model = Model(name);
        return model ? model->m_bounds.m_center : cVector3();
    }
    // The render pass: placement, then the render queue, which advances and draws the visible models.
    void Render() {
        Place();
        if (ModelManager* models = ModelManager::Existing())
            models->Render();
    }
    // One frame with the cursor at a GUI point (y upward) and the left button held or not.
    void At(float x, float y, bool button) {
        Frame(int(x), int(768 - y), button);
        Render();
    }
    void Click(float x, float y) {
        At(x, y, false);
        At(x, y, true);
        At(x, y, false);
    }
    void ClickOn(const std::string& name) {
        const cVector3 centre = CentreOf(name);
        Click(centre.x, centre.y);
    }
    // Frames until the result is no longer "wait", at most limit; the frames run.
    int RunUntilDone(int limit) {
        int frames = 0;
        while (game->m_result == MINI_GAME_WAIT && frames < limit) {
            At(0, 0, false);
            ++frames;
        }
        return frames;
    }

    BoardHost host;
    MiniGame* game = nullptr; // owned by "user"
    std::string m_form;
    std::string m_models;
    std::string m_elements;
};

// Test fixture for the puzzles: a form written into the scratch data folder, whose elements carry models of
// rectangles at their places in GUI units (as the sample game's forms do), a host that keeps the stored
// values, the frame time, and frames of scripted mouse input at GUI points followed by the render pass's
// placement.
#pragma once

#include "engine/core/maths/random.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelmanager.h"
#include "engine/sound/sound_fixtures.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/minigames/minigame.h"
#include "game/minigames/minigamefactory.h"
#include "gui/include/guievents.h"
#include "gui/sources/resources/scene_fixture.h"

#include <algorithm>
#include <map>
#include <string>

// A short silent WAV file, for a puzzle's sound of that name to load.
inline std::string SilentWav() {
    const soundtest::Bytes wav = soundtest::Wav(soundtest::WavFormat(), soundtest::Bytes(400, 0));
    cSoundResource::RegisterType();
    return std::string(wav.begin(), wav.end());
}

// Plays started so far from the sound; 0 for none.
inline int SoundPlays(const cSoundResource* sound) {
    const auto& instances = cSoundPlayer::Instance()->m_instances;
    return static_cast<int>(std::count_if(instances.begin(), instances.end(), [&](cSoundInstance* instance) {
        return sound && instance->GetResource() == sound;
    }));
}

// The game around the puzzle: keeps the stored values and the panel's exit mode.
class PuzzleHost : public MiniGameHost {
public:
    std::string GetLocationValue(const std::string& key, const std::string& fallback) override {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    void SetLocationValue(const std::string& key, const std::string& value) override {
        values[key] = value;
        ++stores;
    }
    void SetExitMode(bool on, const std::string&, const cDelegatePtr&) override { exit_on = on; }
    bool IsHeroBubbleShown() const override { return bubble; }
    bool IsHeroSpeaking() const override { return speaking; }

    std::map<std::string, std::string> values;
    int stores = 0;
    bool exit_on = false;
    bool bubble = false;   // a speech bubble on the screen
    bool speaking = false; // the hero's phrases run
};

// A rectangle from (x0, y0) to (x1, y1) in two frames (so that its instances get boxes); the second moved
// along x by shift.
inline ModelListDescription Rectangle(float x0, float y0, float x1, float y1, float shift = 0.0f) {
    ModelListDescription m;
    m.flags = MODEL_MORPH | MODEL_TRIANGLE_LIST;
    m.frame_count = 2;
    m.indices = {0, 1, 2, 0, 2, 3};
    m.vertices = {At(x0, y0, 0), At(x0, y1, 0), At(x1, y1, 0), At(x1, y0, 0)};
    m.boxes = {{{x0, y0, 0}, {x1, y1, 0}}, {{x0 + shift, y0, 0}, {x1 + shift, y1, 0}}};
    for (int i = 0; i < 4; ++i) {
        MorphVertex moved = m.vertices[i];
        moved.position.x += shift;
        m.vertices.push_back(moved);
    }
    return m;
}

class PuzzleTest : public SceneTest {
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

    // An element of the form: tag and name, with a model of that rectangle (and its animations, XML
    // "state" elements) or none.
    void Element(const std::string& tag, const std::string& name) {
        m_elements += "<" + tag + " name=\"" + name + "\"/>";
    }
    void Element(const std::string& tag, const std::string& name, const ModelListDescription& model,
                 const std::string& states = "") {
        AddModel(name, model, states);
        m_elements += "<" + tag + " name=\"" + name + "\" model=\"" + name + "\"/>";
    }
    // Writes the model file of the form's model of that name, with its animations (XML "state" elements).
    void AddModel(const std::string& name, const ModelListDescription& model, const std::string& states) {
        std::string path = m_form;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        const std::filesystem::path file = m_scratch.System("data/" + path + "/" + name + ".mlf");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(WriteModelListFile(model, file.string()));
        m_models += "<model name=\"" + name + "\">" + states + "</model>";
    }
    // Starts a form of that resource name.
    void BeginForm(const std::string& form) {
        m_form = form;
        m_models.clear();
        m_elements.clear();
    }
    // Writes the form and creates the game of the key under "user".
    MiniGame* Create(const std::string& key) {
        WriteFile("data/minigames/puzzle.resource", "<list><resource name=\"" + m_form + "\" type=\"form\"><models>" +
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
    // The element's GUI_EVENT_CLICK, as a click on it would raise it.
    void Press(const std::string& name) {
        GUIWindow* element = game->FindChild(name);
        ASSERT_NE(element, nullptr) << name;
        element->RaiseEvent(element->m_events[GUI_EVENT_CLICK]);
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
    void ClickOn(const std::string& name) {
        const cVector3 centre = CentreOf(name);
        Click(centre.x, centre.y);
    }
    // The render pass: placement, then the render queue, which advances and draws the visible models.
    void Render() {
        Place();
        if (ModelManager* models = ModelManager::Existing())
            models->Render();
    }
    // One frame with the cursor at a GUI point (y upward) and the left button held or not, then the
    // render pass.
    void At(float x, float y, bool button) {
        Frame(int(x), int(768 - y), button);
        Render();
    }
    // Moves there, presses and releases.
    void Click(float x, float y) {
        At(x, y, false);
        At(x, y, true);
        At(x, y, false);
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

    PuzzleHost host;
    MiniGame* game = nullptr; // owned by "user"
    std::string m_form;
    std::string m_models;
    std::string m_elements;
};

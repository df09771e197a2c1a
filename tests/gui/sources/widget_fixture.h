// Test fixture for the widgets: the window tree of GUITest, a font 0 whose every letter, digit and
// punctuation mark is 5 units wide (size 10, advance 0.5; a space is 5 units too), and sounds in a content
// folder ("audio\game\button03", "sel", "clk", "audio\game\text") whose plays are counted.
#pragma once

#include "engine/core/files/fileutil.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/textconv.h"
#include "engine/model/model.h"
#include "engine/sound/sound_fixtures.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "gui/include/guifont.h"
#include "gui_fixture.h"
#include "test_support.h"

#include <algorithm>
#include <memory>
#include <string>

class WidgetTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        auto* font = new GUIFont(nullptr);
        font->m_size = 10.0f;
        font->m_space = 0.5f;
        for (char16_t c = u'!'; c <= u'~'; ++c)
            font->m_glyphs[c] = GUIGlyph{static_cast<uint16_t>(c), 0.0f, 0.0f, 0.01f, 0.01f, 0.5f};
        gui->m_font_table->SetFont(0, font);

        soundtest::WavFormat format;
        format.bits = 8;
        const soundtest::Bytes samples(2000, 128);
        const soundtest::Bytes wav = soundtest::Wav(format, samples);
        const std::string bytes(wav.begin(), wav.end());
        for (const char* name :
             {"data/audio/game/button03.wav", "data/audio/game/text.wav", "data/sel.wav", "data/clk.wav"})
            m_content.WriteFile(name, bytes);
        ASSERT_TRUE(PushCurrentDir(ProgramPath(m_content.System())));
        cSoundResource::RegisterType();
        cResourceManager::Instance()->AddGroup("data");
    }
    void TearDown() override {
        for (auto& model : m_form_models)
            gui->UnregisterModelInstance(model.get());
        m_form_models.clear();
        GUITest::TearDown();
        PopCurrentDir();
    }

    // The loaded sound of that name, or null.
    static cSoundResource* Sound(const std::string& name) {
        const auto found = cSoundResource::Registry().find(name);
        return found == cSoundResource::Registry().end() ? nullptr : static_cast<cSoundResource*>(found->second);
    }
    // Plays started from the sound of that name so far.
    static int Plays(const std::string& name) {
        cSoundResource* sound = Sound(name);
        const auto& instances = cSoundPlayer::Instance()->m_instances;
        return static_cast<int>(std::count_if(instances.begin(), instances.end(), [&](cSoundInstance* instance) {
            return sound && instance->GetResource() == sound;
        }));
    }

    // A frame of input, update and placement with the cursor at a GUI point (y upward).
    void FrameAt(float x, float y, bool button) {
        mouse.SetCursor(static_cast<int>(x), static_cast<int>(767 - y));
        if (button)
            mouse.PressButton(MOUSE_LEFT);
        else
            mouse.ReleaseButton(MOUSE_LEFT);
        cInputSystem::Instance()->Update();
        gui->m_cursor->MapMousePosition();
        gui->Update();
        Place();
    }

    // A registered form model "form\<name>" whose box runs from (x, y) to (x + w, y + h).
    ModelInstance* FormModel(const std::string& name, float x, float y, float w, float h) {
        ModelHandle model(new Model(0x9, name, 4, 6));
        model->m_bounds.SetBounds(cVector3(x, y, 0), cVector3(x + w, y + h, 0));
        auto instance = std::make_unique<ModelInstance>(model, GUISystem::GetCamera(), 0);
        instance->m_bounds.Assign(model->m_bounds);
        instance->m_bounds.SetTransform(cMatrix4());
        gui->RegisterModelInstance("form\\" + name, instance.get());
        m_form_models.push_back(std::move(instance));
        return m_form_models.back().get();
    }
    void DropLastFormModel() {
        gui->UnregisterModelInstance(m_form_models.back().get());
        m_form_models.pop_back();
    }

    ScratchDir m_content;
    std::vector<std::unique_ptr<ModelInstance>> m_form_models;
};

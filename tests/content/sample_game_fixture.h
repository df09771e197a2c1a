// Test fixture for the built sample game: the GUI test's services with the groups "data", "localization"
// and "fsdata" read from the program's folder, a fixed random seed and frame time, and frames of
// scripted mouse input at GUI points, each followed by the render pass.
#pragma once

#include "engine/core/files/fileutil.h"
#include "engine/core/maths/random.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelmanager.h"
#include "engine/sound/soundresource.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guifonttable.h"
#include "gui/include/guitextresource.h"
#include "gui/include/guitexttable.h"
#include "gui/sources/gui_fixture.h"
#include "test_support.h"

class SampleGameTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        PushCurrentDir(ProgramPath(QV_BIN_DIR));
        cSoundResource::RegisterType();
        for (const char* group : {"data", "localization", "fsdata"})
            cResourceManager::Instance()->AddGroup(group);
        SetRandomSeed(0);
        cTimerManager::Instance()->m_frame_time = 0.05f;
    }
    void TearDown() override {
        PopCurrentDir();
        GUITest::TearDown();
    }
    // The sample's font of that name under the id, as the start-up's font table has it.
    void LoadFont(int font_id, const std::string& name) {
        cGUIFontResource* resource = cResourceManager::Instance()->GetFont(name);
        ASSERT_NE(resource, nullptr) << name;
        gui->m_font_table->SetFont(font_id, new GUIFont(resource));
        ReleaseResourceRef(resource);
    }
    // The start-up's font table as far as the menus use it.
    void LoadMenuFonts() {
        LoadFont(0, "fonts\\dejavu_sans_24");
        LoadFont(2, "fonts\\dejavu_serif_bold_32");
        LoadFont(4, "fonts\\dejavu_sans_18");
    }
    // The texts of the language ("en", "ru").
    void Language(const char* id) {
        cGUITextResource* table = cResourceManager::Instance()->GetText(id);
        ASSERT_NE(table, nullptr) << id;
        gui->m_text_table->Assign(table);
        ReleaseResourceRef(table);
    }
    void Render() {
        Place();
        if (ModelManager* models = ModelManager::Existing())
            models->Render();
    }
    void At(float x, float y, bool button) {
        Frame(int(x), int(768 - y), button);
        Render();
    }
};

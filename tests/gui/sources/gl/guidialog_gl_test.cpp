// Screens that close themselves, drawn on the OpenGL device and clicked through scripted input: the first
// screen's button deletes its own dialog and opens the second, whose button opens a dialog over it; that
// dialog's button closes it, and the second screen's other button deletes the second screen.
#include "engine/core/timermanager.h"
#include "gui/include/guibutton.h"
#include "gui/include/guidialog.h"
#include "gui/include/guievents.h"
#include "gui/sources/gui_gl_fixture.h"

namespace {

class DialogGlTest : public GUIGlFixture {
public:
    // A dialog without a form and with one white button per (name, x, y), 200 x 100, shown.
    GUIDialog* Screen(const std::string& name, std::initializer_list<std::tuple<const char*, float, float>> buttons) {
        auto* dialog = new GUIDialog(name);
        dialog->AttachForm(nullptr);
        for (const auto& [button_name, x, y] : buttons) {
            auto* button = new GUIButton(button_name, dialog);
            button->m_local = cMatrix4::Translation(cVector3(x, y, 0));
            button->SetSize(cVector3(200, 100, 1));
            button->m_visual.SetShader(PlainShader());
        }
        dialog->Show();
        return dialog;
    }
    void Bind(GUIWindow* dialog, const char* button, void (DialogGlTest::*method)(uintptr_t)) {
        dialog->FindChild(button)->SetEventHandler(GUI_EVENT_CLICK,
                                                   cDelegatePtr(new cMethodDelegate<DialogGlTest>(this, method)));
    }

    // The screens' handlers, as the game's windows would write them.
    void OnNext(uintptr_t) {
        delete m_first;
        m_first = nullptr;
        m_second = Screen("second", {{"more", 400, 100}, {"close", 400, 400}});
        Bind(m_second, "more", &DialogGlTest::OnMore);
        Bind(m_second, "close", &DialogGlTest::OnCloseSecond);
    }
    void OnMore(uintptr_t) {
        m_over = Screen("over", {{"close", 700, 100}});
        Bind(m_over, "close", &DialogGlTest::OnCloseOver);
    }
    void OnCloseOver(uintptr_t) {
        m_over->Hide();
        delete m_over;
        m_over = nullptr;
    }
    void OnCloseSecond(uintptr_t) {
        delete m_second;
        m_second = nullptr;
    }

    // A frame with the cursor at GUI point (x, y) and the button as the taps left it.
    void Poll(float x, float y) {
        cTimerManager::Instance()->m_frame_time = 0.05f;
        mouse.SetCursor(static_cast<int>(x * W / 1024.0f), H - 1 - static_cast<int>(y * H / 768.0f));
        cInputSystem::Instance()->Update();
        gui->m_cursor->MapMousePosition();
        UpdateAndRender();
    }
    // A tap inside one frame over the point, then frames enough for a new screen to start working.
    void Tap(float x, float y) {
        Poll(x, y);
        mouse.PressButton(MOUSE_LEFT);
        mouse.ReleaseButton(MOUSE_LEFT);
        for (int frame = 0; frame < 4; ++frame)
            Poll(x, y);
    }
    static bool Dimmed(uint32_t pixel) {
        const uint32_t level = pixel & 0xFF;
        return level > 0xA8 && level < 0xBC;
    }

    GUIDialog* m_first = nullptr;
    GUIDialog* m_second = nullptr;
    GUIDialog* m_over = nullptr;
};

TEST_F(DialogGlTest, ScreensCloseThemselvesOpenTheNextAndCloseADialogOverADialog) {
    m_first = Screen("first", {{"next", 100, 100}});
    Bind(m_first, "next", &DialogGlTest::OnNext);
    for (int frame = 0; frame < 3; ++frame)
        Poll(900, 700);
    EXPECT_EQ(At(150, 150), 0xFFFFFFu) << "the first screen";

    Tap(150, 150);
    EXPECT_EQ(m_first, nullptr);
    EXPECT_EQ(user->FindChild("first"), nullptr);
    EXPECT_EQ(At(150, 150), 0u) << "the first screen is gone";
    EXPECT_EQ(At(450, 150), 0xFFFFFFu) << "the second screen";

    Tap(450, 150);
    ASSERT_NE(m_over, nullptr);
    for (int frame = 0; frame < 4; ++frame)
        Poll(750, 150);
    EXPECT_EQ(At(750, 150), 0xFFFFFFu) << "the dialog over the second screen";
    EXPECT_TRUE(Dimmed(At(450, 150))) << std::hex << At(450, 150) << ": the screen under it dims";

    Tap(450, 450);
    EXPECT_NE(m_second, nullptr) << "the screen under the dialog takes no input";
    Tap(750, 150);
    EXPECT_EQ(m_over, nullptr);
    EXPECT_EQ(At(750, 150), 0u);
    for (int frame = 0; frame < 4; ++frame)
        Poll(900, 700);
    EXPECT_EQ(At(450, 150), 0xFFFFFFu) << "the second screen has the input again and brightens";

    Tap(450, 450);
    EXPECT_EQ(m_second, nullptr);
    EXPECT_EQ(user->FindChild("second"), nullptr);
    EXPECT_EQ(At(450, 150), 0u);
    EXPECT_EQ(root->m_capture, nullptr) << "nothing holds the input";
}

} // namespace

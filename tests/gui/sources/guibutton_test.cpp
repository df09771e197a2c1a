/*
 * Drives push buttons, check boxes and radio buttons with scripted mouse frames and checks their
 * state, events, sounds and picture frame. A typical test makes a widget under the user window,
 * runs the render step once through Place, then feeds cursor positions and button states frame by
 * frame, with event handlers noting what was raised. A click takes at least two polls, one that
 * sees the press and one that sees the release. Other tests delete windows from inside a click
 * handler, or load widgets from XML with good and bad attributes.
 */
#include "gui/include/guibutton.h"

#include "gui/include/guicheckbox.h"
#include "gui/include/guievents.h"
#include "gui/include/guiradiobutton.h"
#include "widget_fixture.h"

#include <utility>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// One input frame and what the button shows and raised afterwards.
struct ButtonStep {
    // True puts the cursor at (150, 125), the middle of the button; false puts it at (500, 500),
    // outside it.
    bool over;
    bool held;
    int state;
    // This and the two sound counts are running totals since the first step, not the change made
    // by one step.
    int clicks;
    int click_sounds;
    int select_sounds;
};

// Buttons at (100, 100) sized 100 x 50; the cursor is over one at (150, 125).
class ButtonTest : public WidgetTest {
protected:
    // With the default position the widget covers x 100 to 200 and y 100 to 150. It is created
    // with new and handed to its parent; a test deletes it itself only where it needs it gone
    // early.
    template <class T> T* Make(const std::string& name, GUIWindow* parent, float x = 100, float y = 100) {
        auto* button = new T(name, parent);
        button->m_local = cMatrix4::Translation(cVector3(x, y, 0));
        button->SetSize(cVector3(100, 50, 1));
        button->m_visual.SetShader(PlainShader());
        return button;
    }
    void RunSteps(GUIButton* button, EventLog& log, const std::vector<ButtonStep>& steps, const char* what) {
        // Sound plays add up over the whole test, so each run subtracts the counts it started
        // with. The event log has no such baseline and must be empty when passed in.
        const int clicks = Plays("clk");
        const int selects = Plays("sel");
        for (size_t i = 0; i < steps.size(); ++i) {
            const ButtonStep& step = steps[i];
            FrameAt(step.over ? 150.0f : 500.0f, step.over ? 125.0f : 500.0f, step.held);
            SCOPED_TRACE(std::string(what) + ", step " + std::to_string(i));
            EXPECT_EQ(button->m_state, step.state);
            EXPECT_EQ(static_cast<int>(log.raised.size()), step.clicks);
            EXPECT_EQ(Plays("clk") - clicks, step.click_sounds);
            EXPECT_EQ(Plays("sel") - selects, step.select_sounds);
        }
    }
    void SetUp() override {
        WidgetTest::SetUp();
        Place();
    }
};

TEST_F(ButtonTest, PressAndReleaseRules) {
    struct Case {
        const char* what;
        std::vector<ButtonStep> steps;
    };
    // Columns are over, held, state, clicks, click sounds, select sounds. In the first case
    // hovering plays the select sound, the press plays the click sound, and only the release
    // raises the event. In the second, returning with the button still held shows state 2 again,
    // but the release raises nothing. In the third, a press begun outside also shows state 2, with
    // neither click sound nor event.
    const Case cases[] = {
        {"press and release over the button",
         {{false, false, 0, 0, 0, 0},
          {true, false, 1, 0, 0, 1},
          {true, true, 2, 0, 1, 1},
          {true, true, 2, 0, 1, 1},
          {true, false, 1, 1, 1, 1},
          {true, false, 1, 1, 1, 1},
          {false, false, 0, 1, 1, 1}}},
        {"a press that leaves the button is forgotten",
         {{true, false, 1, 0, 0, 0}, // the cursor rested on the new button: no select sound
          {true, true, 2, 0, 1, 0},
          {false, true, 0, 0, 1, 0},
          {true, true, 2, 0, 1, 1},
          {true, false, 1, 0, 1, 1}}},
        {"a press that started elsewhere raises nothing",
         {{false, true, 0, 0, 0, 0}, {true, true, 2, 0, 0, 1}, {true, false, 1, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        // Rests the released mouse where the button is about to appear. The second case depends on
        // it: its first step finds the cursor already there and expects no select sound.
        FrameAt(150, 125, false);
        auto* button = Make<GUIButton>("b", user);
        button->SetProperty("select_sound", "sel");
        button->SetProperty("click_sound", "clk");
        EventLog log;
        button->SetEventHandler(GUI_EVENT_CLICK, log.Handler());
        Place();
        RunSteps(button, log, c.steps, c.what);
        // The button goes before the log its handler points to, and before the next case puts
        // another button in the same place.
        delete button;
    }
}

TEST_F(ButtonTest, PressTakesTheInputOnlyInItsFrame) {
    auto* button = Make<GUIButton>("b", user);
    Place();
    FrameAt(150, 125, false);
    const cVector3 point(150, 125, 0);
    mouse.PressButton(MOUSE_LEFT);
    cInputSystem::Instance()->Update();
    // ProcessInput is called directly, not through the GUI update, so that its return value can be
    // read: true on the press, false on the release although the click is noted. One more poll
    // without a change clears m_clicked.
    EXPECT_TRUE(button->ProcessInput(point, true));
    mouse.ReleaseButton(MOUSE_LEFT);
    cInputSystem::Instance()->Update();
    EXPECT_FALSE(button->ProcessInput(point, false)) << "the click frame lets later windows have the input";
    EXPECT_TRUE(button->m_clicked);
    EXPECT_TRUE(button->m_input_taken);
    cInputSystem::Instance()->Update();
    EXPECT_FALSE(button->ProcessInput(point, false));
    EXPECT_FALSE(button->m_clicked);
}

TEST_F(ButtonTest, DefaultClickSoundAndMissingSounds) {
    auto* button = Make<GUIButton>("b", user);
    // The default has to be checked before the property is set, because an unknown sound name
    // replaces it with null and does not fall back to it.
    EXPECT_NE(button->m_click_sound, nullptr) << GUI_DEFAULT_CLICK_SOUND;
    button->SetProperty("click_sound", "no\\such\\sound");
    EXPECT_EQ(button->m_click_sound, nullptr);
    button->SetProperty("select_sound", "");
    EXPECT_EQ(button->m_select_sound, nullptr);
    Place();
    FrameAt(150, 125, false);
    FrameAt(150, 125, true); // a press with no sound plays nothing and does not crash
    EXPECT_EQ(button->m_state, GUI_BUTTON_PRESSED);
}

TEST_F(ButtonTest, EnableDisableAndVisibility) {
    auto* button = Make<GUIButton>("b", user);
    Place();
    FrameAt(150, 125, false);
    EXPECT_EQ(button->m_state, GUI_BUTTON_HOVER);
    button->SetEnabled(false);
    // Disabling shows at once, without a frame in between.
    EXPECT_EQ(button->m_state, GUI_BUTTON_DISABLED);
    // A disabled button's own step changes nothing.
    button->m_clicked = true;
    EXPECT_FALSE(button->ProcessInput(cVector3(150, 125, 0), false));
    EXPECT_EQ(button->m_state, GUI_BUTTON_DISABLED);
    EXPECT_TRUE(button->m_clicked);
    button->SetEnabled(true);
    // The cursor is still over the button, yet enabling gives the normal state; hover comes back
    // only with the next input frame.
    EXPECT_EQ(button->m_state, GUI_BUTTON_NORMAL) << "the disabled state is not the hover state";
    FrameAt(150, 125, false);
    EXPECT_EQ(button->m_state, GUI_BUTTON_HOVER);
    button->SetEnabled(true);
    // Enabling a button that is already enabled must not reset its state, or a hovered button
    // would flicker.
    EXPECT_EQ(button->m_state, GUI_BUTTON_HOVER);
    button->SetVisible(false);
    button->SetVisible(true);
    // Hiding and showing drops the hover state, whereas showing a disabled button below leaves it
    // disabled.
    EXPECT_EQ(button->m_state, GUI_BUTTON_NORMAL);
    button->SetEnabled(false);
    button->SetVisible(true);
    EXPECT_EQ(button->m_state, GUI_BUTTON_DISABLED);
}

TEST_F(ButtonTest, FramesGoToTheStageTime) {
    struct Case {
        int state;
        int button, unchecked, checked;
    };
    // Each row gives a state, then the frame of a plain button, an unchecked box and a checked
    // box. State 3 gives 3, 6 and 8. State 7 is outside the known range and falls back to the
    // frames of state 0.
    const Case cases[] = {{0, 0, 0, 3}, {1, 1, 1, 8}, {2, 2, 2, 9}, {3, 3, 6, 8}, {7, 0, 0, 3}};
    auto* button = Make<GUIButton>("b", user);
    auto* box = Make<GUICheckBox>("c", user, 300);
    for (const Case& c : cases) {
        button->m_state = c.state;
        EXPECT_EQ(button->GetFrame(), c.button) << c.state;
        box->m_state = c.state;
        box->m_checked = false;
        EXPECT_EQ(box->GetFrame(), c.unchecked) << c.state;
        box->m_checked = true;
        EXPECT_EQ(box->GetFrame(), c.checked) << c.state;
        // The free function must agree with the checked box's own GetFrame.
        EXPECT_EQ(CheckedButtonFrame(c.state, true), c.checked);
    }
    button->m_state = GUI_BUTTON_PRESSED;
    box->m_state = GUI_BUTTON_HOVER;
    // Place carries the frame into the shader's stage time. The box is still checked from the last
    // loop pass, so hover gives 8 and not 1.
    Place();
    EXPECT_FLOAT_EQ(button->m_visual.m_main->m_shader.m_stage_time[0], 2.0f);
    EXPECT_FLOAT_EQ(box->m_visual.m_main->m_shader.m_stage_time[0], 8.0f);
}

TEST_F(ButtonTest, CheckBoxHandlerSeesTheNewValue) {
    auto* box = Make<GUICheckBox>("c", user);
    std::vector<bool> seen;
    struct Reader {
        GUICheckBox* box;
        std::vector<bool>* seen;
        void OnClick(uintptr_t) { seen->push_back(box->m_checked); }
    } reader{box, &seen};
    box->SetEventHandler(GUI_EVENT_CLICK, cDelegatePtr(new cMethodDelegate<Reader>(&reader, &Reader::OnClick)));
    Place();
    for (int click = 0; click < 2; ++click) {
        FrameAt(150, 125, false);
        FrameAt(150, 125, true);
        // Before the first click the box is unchecked and before the second it is checked, so the
        // expected value while pressed is click == 1. The release flips it before the handler
        // runs, which is why the handler reads true, then false.
        EXPECT_EQ(box->m_checked, click == 1) << "unchanged while pressed";
        FrameAt(150, 125, false);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(box->GetProperty("checked"), "false");
    box->SetProperty("checked", "1");
    EXPECT_TRUE(box->m_checked);
}

TEST_F(ButtonTest, RadioGroupIsExclusive) {
    auto* group = new GUIWindow("group", user);
    // Button a covers x 100 to 200 and b covers 300 to 400, so the click at 350 below hits only b.
    auto* a = Make<GUIRadioButton>("a", group, 100);
    auto* b = Make<GUIRadioButton>("b", group, 300);
    auto* plain = new GUIWindow("plain", group);
    std::vector<bool> seen;
    struct Reader {
        GUIRadioButton* radio;
        std::vector<bool>* seen;
        void OnClick(uintptr_t) { seen->push_back(radio->m_checked); }
    } reader{b, &seen};
    b->SetEventHandler(GUI_EVENT_CLICK, cDelegatePtr(new cMethodDelegate<Reader>(&reader, &Reader::OnClick)));

    // Setting the property on one child also sets it to false on its siblings, and so reaches the
    // plain window.
    a->SetProperty("radio", "true");
    EXPECT_TRUE(a->m_checked);
    EXPECT_FALSE(b->m_checked);
    EXPECT_EQ(plain->GetProperty("radio"), "false") << "a sibling without the property gets a plain one";

    Place();
    auto click = [&](float x) {
        FrameAt(x, 125, false);
        FrameAt(x, 125, true);
        FrameAt(x, 125, false);
    };
    click(350);
    // The order is the reverse of the check box: the event comes first and the check mark after
    // it, so a handler that reads m_checked still sees the old value.
    EXPECT_EQ(seen, (std::vector<bool>{false})) << "the handler runs before the button is checked";
    EXPECT_TRUE(b->m_checked);
    EXPECT_FALSE(a->m_checked);
    // Two checked buttons are forced by hand, a state that clicking would not give; if the second
    // click ran the exclusion again, a would lose its mark.
    a->m_checked = true; // a checked radio button clicked again leaves its siblings alone
    click(350);
    EXPECT_TRUE(a->m_checked);
    EXPECT_TRUE(b->m_checked);
    // Clearing one button does not pick another; a stays checked only because it was forced above.
    b->SetRadio(false);
    EXPECT_FALSE(b->m_checked);
    EXPECT_TRUE(a->m_checked);
}

// Destroys a window from an event handler.
struct Destroy {
    GUIWindow* victim = nullptr;
    // The pointer is set to null before the delete runs, so a repeated event would delete null,
    // which does nothing, and the test can tell from the null that the handler ran.
    void OnEvent(uintptr_t) { delete std::exchange(victim, nullptr); }
    cDelegatePtr Handler() { return cDelegatePtr(new cMethodDelegate<Destroy>(this, &Destroy::OnEvent)); }
};

// Runs the nine pairs of widget kind and victim. The clicked button stands between two siblings in
// the form, so the deletion can remove an earlier child, the current one or the parent of them
// all.
TEST_F(ButtonTest, ClickHandlerMayDestroyTheButtonItsFormOrASibling) {
    const char* const kinds[] = {"button", "checkbox", "radiobutton"};
    const char* const victims[] = {"itself", "form", "sibling"};
    for (const char* kind : kinds)
        for (const char* victim : victims) {
            SCOPED_TRACE(std::string(kind) + " destroying " + victim);
            auto* form = new GUIWindow("form", user);
            auto* sibling = Make<GUIButton>("sibling", form, 500);
            // The cast gives the inner choice a GUIButton pointer, to which the radio button's
            // pointer converts.
            GUIButton* button = std::string(kind) == "button" ? Make<GUIButton>("b", form)
                                : std::string(kind) == "checkbox"
                                    ? static_cast<GUIButton*>(Make<GUICheckBox>("b", form))
                                    : Make<GUIRadioButton>("b", form);
            auto* after = Make<GUIButton>("after", form, 700);
            Destroy destroy;
            destroy.victim = std::string(victim) == "itself" ? static_cast<GUIWindow*>(button)
                             : std::string(victim) == "form" ? form
                                                             : sibling;
            button->SetEventHandler(GUI_EVENT_CLICK, destroy.Handler());
            Place();
            FrameAt(150, 125, false);
            FrameAt(150, 125, true);
            // The release raises the click, so the victim is deleted in the middle of this frame
            // and the rest of the frame must not touch it.
            FrameAt(150, 125, false);
            EXPECT_EQ(destroy.victim, nullptr) << "the handler ran";
            if (std::string(victim) == "form") {
                EXPECT_EQ(user->FindChild("form"), nullptr);
                // The form took its children with it, so button, sibling and after are dangling
                // here, and deleting the form below would be a second delete.
                continue;
            }
            EXPECT_EQ(form->FindChild(std::string(victim) == "itself" ? "b" : "sibling"), nullptr);
            EXPECT_EQ(form->FindChild("after"), after);
            // A further frame over the same spot shows that the remaining children still work
            // after the removal.
            FrameAt(150, 125, false);
            delete form;
        }
}

// Ten taps need twenty polls: the first poll of each pair sees the button down, the second sees it
// released and raises the click. If both changes were merged into one poll, the taps would be
// lost.
TEST_F(ButtonTest, ClicksShorterThanAFrameAreAllCounted) {
    auto* button = Make<GUIButton>("b", user);
    EventLog log;
    button->SetEventHandler(GUI_EVENT_CLICK, log.Handler());
    Place();
    FrameAt(150, 125, false);
    // Each tap is pressed and released between two polls; the frames that follow see it in order.
    auto poll = [&] {
        cInputSystem::Instance()->Update();
        gui->m_cursor->MapMousePosition();
        gui->Update();
        Place();
    };
    for (int tap = 0; tap < 10; ++tap) {
        mouse.PressButton(MOUSE_LEFT);
        mouse.ReleaseButton(MOUSE_LEFT);
        poll();
        EXPECT_TRUE(cInputSystem::Instance()->IsDown(INPUT_MOUSE, MOUSE_LEFT)) << "the press in its own frame";
        poll();
    }
    EXPECT_EQ(log.raised.size(), 10u);
    // No click_sound was set, so these are plays of the default sound, one for each press.
    EXPECT_EQ(Plays("audio\\game\\button03"), 10);
}

// The pointer moves onto the button and clicks between two polls, as a tap on a touchpad does.
TEST_F(ButtonTest, APointerMovedAndClickedInOneGoClicks) {
    auto* button = Make<GUIButton>("b", user);
    EventLog log;
    button->SetEventHandler(GUI_EVENT_CLICK, log.Handler());
    Place();
    FrameAt(500, 500, false);
    // Client rows count from the top and GUI y from the bottom, so y 125 becomes row 767 - 125 =
    // 642.
    mouse.SetCursor(150, 767 - 125);
    mouse.PressButton(MOUSE_LEFT);
    mouse.ReleaseButton(MOUSE_LEFT);
    // The cursor is not mapped by hand here, unlike in the previous test, so the updates
    // themselves must bring it over the button before the press is handled.
    for (int frame = 0; frame < 2; ++frame) {
        cInputSystem::Instance()->Update();
        gui->Update();
        Place();
    }
    EXPECT_EQ(log.raised.size(), 1u);
}

} // namespace

namespace {

TEST_F(ButtonTest, OutOfRangeAttributesAreReportedByName) {
    auto document = ParseXml("<form><static name=\"label\" font_id=\"-3\" text_id=\"no_such_text\"/>"
                             "<menuitem name=\"item\" select_font_id=\"40\"/>"
                             "<editbox name=\"edit\" text_length=\"-2\" text_width=\"1\"/>"
                             "<slider name=\"slider\" min=\"50\" max=\"10\"/></form>");
    auto* form = new GUIWindow("form", user);
    // The capture spans only the load, so the log holds what reading the attributes reported. Each
    // entry starts with the window's name, which lets a bad form be traced to its element.
    CaptureStderr();
    form->Load(&document->GetRoot());
    const std::string log = GetCapturedStderr();
    for (const char* entry : {"label: font_id=\"-3\" names no font", "label: text_id=\"no_such_text\" names no text",
                              "item: select_font_id=\"40\" names no font", "edit: text_length=\"-2\" is below 1",
                              "edit: text_width=\"1.000000\" cannot hold the cursor", "slider has max"})
        EXPECT_NE(log.find(entry), std::string::npos) << entry << "\n" << log;
    // A bad attribute is reported but does not stop the widget from being built.
    ASSERT_EQ(form->m_children.size(), 4u);
    // Runs the widgets with their bad values through typed text and a mouse press in the middle
    // frame. Nothing is compared; the frames only have to finish. Clearing first leaves one
    // recorded key for each frame.
    for (int frame = 0; frame < 3; ++frame) {
        cApplication::Instance()->ClearKeys();
        cApplication::Instance()->RecordKey(true, u'A');
        FrameAt(150, 125, frame == 1);
    }
    cApplication::Instance()->ClearKeys();
}

TEST_F(ButtonTest, WidgetsBuildFromXmlThroughTheFactory) {
    auto document = ParseXml("<form><static name=\"label\" text=\"AB\" font_id=\"-3\"/>"
                             "<button name=\"ok\" click_sound=\"no\\such\"/><checkbox name=\"check\" checked=\"true\"/>"
                             "<radiobutton name=\"r1\" radio=\"true\"/><radiobutton name=\"r2\"/></form>");
    auto* form = new GUIWindow("form", user);
    form->Load(&document->GetRoot());
    const char* types[] = {"static", "button", "checkbox", "radiobutton", "radiobutton"};
    ASSERT_EQ(form->m_children.size(), 5u);
    // Children keep the order of the elements in the document, so types can be matched by index.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(form->m_children[i]->GetTypeName(), types[i]);
    EXPECT_EQ(form->FindChild("label")->GetProperty("text"), "AB");
    EXPECT_FALSE(form->FindChild("label")->Update()) << "a negative font id names no font";
    EXPECT_EQ(static_cast<GUIButton*>(form->FindChild("ok"))->m_click_sound, nullptr);
    EXPECT_TRUE(static_cast<GUICheckBox*>(form->FindChild("check"))->m_checked);
    // The second radio button has no radio attribute, and loading it after the first must not take
    // the check mark away.
    EXPECT_TRUE(static_cast<GUIRadioButton*>(form->FindChild("r1"))->m_checked);
}

} // namespace

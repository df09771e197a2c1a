/*
 * Drives sliders and a scroll bar with simulated pointer frames and checks the value, the change
 * events and the states that result. Make builds a widget on a known track, and FrameAt then plays
 * one frame at a position with the button up or down. A press beside the toddler pages the value
 * until the toddler lies under the cursor, and from there the hold becomes a drag. The expected
 * numbers follow from the geometry: a 32-unit toddler has 168 units of travel on a 200-unit track,
 * so one unit of value moves it 1.68 units.
 */
#include "gui/include/guislider.h"

#include "engine/core/timermanager.h"
#include "gui/include/guibutton.h"
#include "gui/include/guievents.h"
#include "gui/include/guiscroll.h"
#include "widget_fixture.h"

#include <cmath>
#include <utility>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A 200 x 20 track at (100, 100) (horizontal) or 20 x 200 (vertical) with a 32-unit toddler model at
// the track's start; range 0 to 100, page 5.
class SliderTest : public WidgetTest {
protected:
    template <class T> T* Make(int orientation) {
        auto* slider = new T("slider", user);
        slider->m_local = cMatrix4::Translation(cVector3(100, 100, 0));
        const bool horizontal = orientation == GUI_ORIENTATION_HORIZONTAL;
        slider->SetSize(horizontal ? cVector3(200, 20, 1) : cVector3(20, 200, 1));
        slider->m_visual.SetShader(PlainShader());
        slider->SetProperty("orientation", horizontal ? "GUI_ORIENTATION_HORIZONTAL" : "GUI_ORIENTATION_VERTICAL");
        // The start of a vertical track is its top, so the toddler's model begins at y = 300 - 32
        // = 268.
        if (horizontal)
            FormModel("toddler", 100, 100, 32, 20);
        else
            FormModel("toddler", 100, 268, 20, 32);
        slider->SetProperty("toddler_model", "form\\toddler");
        slider->SetProperty("toddler_size", horizontal ? "32 20" : "20 32");
        Place();
        slider->Update();
        Place();
        return slider;
    }
};

TEST_F(SliderTest, ValueIsClampedAndChangesAreRaised) {
    auto* slider = Make<GUISlider>(GUI_ORIENTATION_HORIZONTAL);
    EventLog log;
    slider->SetEventHandler(GUI_EVENT_CHANGE, log.Handler());
    struct Step {
        const char* property;
        const char* text;
        float cur;
        size_t events;
    };
    // Each step builds on the state left by the one before, and the event count is a running
    // total. Where the limits cross, the maximum wins: with min at 20, setting max to 10 gives 10.
    // Widening the limits again does not bring an earlier value back.
    const Step steps[] = {
        {"cur", "40", 40, 1}, {"cur", "40", 40, 1}, {"cur", "150", 100, 2}, {"cur", "-3", 0, 3},  {"min", "20", 20, 4},
        {"max", "10", 10, 5}, {"min", "0", 10, 5},  {"max", "100", 10, 5},  {"cur", "30", 30, 6}, {"max", "25", 25, 7},
    };
    for (const Step& step : steps) {
        slider->SetProperty(step.property, step.text);
        EXPECT_FLOAT_EQ(slider->GetCur(), step.cur) << step.property << "=" << step.text;
        EXPECT_EQ(log.raised.size(), step.events) << step.property << "=" << step.text;
    }
    EXPECT_EQ(std::atof(slider->GetProperty("cur").c_str()), 25.0);
    EXPECT_EQ(slider->GetProperty("orientation"), "GUI_ORIENTATION_HORIZONTAL");
    EXPECT_EQ(slider->m_toddler->m_name, "slider_toddler");
}

TEST_F(SliderTest, TrackPagesTowardTheCursorThenDrags) {
    for (int orientation : {GUI_ORIENTATION_HORIZONTAL, GUI_ORIENTATION_VERTICAL}) {
        SCOPED_TRACE(orientation);
        auto* slider = Make<GUISlider>(orientation);
        const bool horizontal = orientation == GUI_ORIENTATION_HORIZONTAL;
        // Right of the toddler, or below it on a vertical slider (the value grows downward).
        const float x = horizontal ? 250 : 110, y = horizontal ? 110 : 150;
        int pages = 0;
        // On the horizontal slider, 14 pages give 70 and a toddler from 217.6 to 249.6, just short
        // of x = 250. The fifteenth moves it to 226 to 258, and the sixteenth frame starts the
        // drag without changing the value. The bound of 40 ends the loop if no drag ever starts.
        while (!slider->m_dragging && pages < 40) {
            FrameAt(x, y, true);
            ++pages;
        }
        EXPECT_EQ(pages, 16) << "fifteen pages, then the toddler is under the cursor";
        EXPECT_FLOAT_EQ(slider->GetCur(), 75.0f);
        EXPECT_EQ(slider->m_state, GUI_SLIDER_HOVER);

        // 42 units of drag are 21 in the value; toward smaller values on a vertical slider when moved up.
        FrameAt(horizontal ? x + 42 : x, horizontal ? y : y + 42, true);
        // A drag is measured against the whole track, not the 168 units of travel: 42 / 200 of a
        // range of 100 is 21, so 75 becomes 96 or 54.
        EXPECT_FLOAT_EQ(slider->GetCur(), horizontal ? 96.0f : 54.0f);
        // The drag lasts outside the slider and ends with the release wherever it is.
        FrameAt(700, 700, true);
        EXPECT_TRUE(slider->m_dragging);
        FrameAt(700, 700, false);
        EXPECT_FALSE(slider->m_dragging);
        EXPECT_EQ(slider->m_state, GUI_SLIDER_NORMAL);

        // Paging back toward the start.
        slider->SetCur(50);
        // Update and Place bring the toddler to the new value before the next press is tested
        // against it. At 50 it covers 184 to 216, so both presses below fall on the side of the
        // start.
        slider->Update();
        Place();
        const float before = slider->GetCur();
        FrameAt(horizontal ? 101 : 110, horizontal ? 110 : 299, true);
        EXPECT_FLOAT_EQ(slider->GetCur(), before - 5.0f);
        FrameAt(700, 700, false);
        delete slider;
        DropLastFormModel();
    }
}

TEST_F(SliderTest, PagingStopsOnceTheToddlerReachedOrPassedTheCursor) {
    for (int orientation : {GUI_ORIENTATION_HORIZONTAL, GUI_ORIENTATION_VERTICAL}) {
        SCOPED_TRACE(orientation);
        auto* slider = Make<GUISlider>(orientation);
        const bool horizontal = orientation == GUI_ORIENTATION_HORIZONTAL;
        // One page carries the toddler 100 units, three times its own length, past the cursor.
        slider->SetProperty("page", "60");
        EventLog log;
        slider->SetEventHandler(GUI_EVENT_CHANGE, log.Handler());
        const float x = horizontal ? 180 : 110, y = horizontal ? 110 : 220;
        // The horizontal toddler jumps from 100 to 200.8, over the cursor at 180. If paging simply
        // followed the cursor, the value would swing between 0 and 60 for as long as the button is
        // held.
        for (int frame = 0; frame < 60; ++frame)
            FrameAt(x, y, true);
        EXPECT_EQ(log.raised.size(), 1u) << "one page, then the value holds still";
        EXPECT_FLOAT_EQ(slider->GetCur(), 60.0f);
        EXPECT_FALSE(slider->m_dragging);

        // A new hold pages back toward the cursor, once.
        FrameAt(x, y, false);
        for (int frame = 0; frame < 60; ++frame)
            FrameAt(x, y, true);
        EXPECT_EQ(log.raised.size(), 2u);
        EXPECT_FLOAT_EQ(slider->GetCur(), 0.0f);
        FrameAt(700, 700, false);
        delete slider;
        DropLastFormModel();
    }
}

TEST_F(SliderTest, ChangeHandlerMayDestroyTheSlider) {
    struct Destroy {
        GUIWindow* victim = nullptr;
        // The pointer is cleared before the delete, so a second event would delete nothing, and a
        // null victim shows afterwards that the handler ran.
        void OnEvent(uintptr_t) { delete std::exchange(victim, nullptr); }
    };
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "while dragging" : "while paging");
        auto* slider = Make<GUISlider>(GUI_ORIENTATION_HORIZONTAL);
        Destroy destroy{slider};
        if (drag) {
            FrameAt(110, 110, true); // on the toddler: the drag starts
            ASSERT_TRUE(slider->m_dragging);
        }
        // Attached only after the drag has begun, so in the second round the slider is destroyed
        // by a drag step and not by a page.
        slider->SetEventHandler(GUI_EVENT_CHANGE,
                                cDelegatePtr(new cMethodDelegate<Destroy>(&destroy, &Destroy::OnEvent)));
        FrameAt(250, 110, true);
        EXPECT_EQ(destroy.victim, nullptr);
        EXPECT_EQ(user->FindChild("slider"), nullptr);
        // One more frame runs the window tree after the slider is gone.
        FrameAt(250, 110, false);
        DropLastFormModel();
    }
}

TEST_F(SliderTest, MinimumAboveMaximumIsReported) {
    auto* slider = Make<GUISlider>(GUI_ORIENTATION_HORIZONTAL);
    CaptureStderr();
    slider->SetProperty("min", "150");
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("min"), std::string::npos) << log;
    // With min 150 above max 100 the range is negative. The fraction is held at 0, so the toddler
    // still gets a finite position.
    EXPECT_FLOAT_EQ(slider->GetFraction(), 0.0f);
    slider->Update();
    EXPECT_TRUE(std::isfinite(slider->m_toddler->m_visual.m_main->m_world.At(3, 0)));
}

TEST_F(SliderTest, EmptyRangeAndDisabledSlider) {
    auto* slider = Make<GUISlider>(GUI_ORIENTATION_HORIZONTAL);
    // Both limits are now 0, so a plain (cur - min) / (max - min) would be 0 / 0 and carry NaN
    // into the toddler's matrix.
    slider->SetProperty("max", "0");
    EXPECT_FLOAT_EQ(slider->GetFraction(), 0.0f);
    slider->Update();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(slider->m_toddler->m_visual.m_main->m_world.m[i]));
    FrameAt(110, 110, true);
    ASSERT_TRUE(slider->m_dragging);
    FrameAt(160, 110, true);
    EXPECT_FLOAT_EQ(slider->GetCur(), 0.0f) << "no drag step on an empty range";
    FrameAt(160, 110, false);

    slider->SetEnabled(false);
    EXPECT_EQ(slider->m_state, GUI_SLIDER_DISABLED);
    EXPECT_EQ(slider->m_toddler->m_state, GUI_BUTTON_DISABLED);
    EXPECT_FALSE(slider->ProcessInput(cVector3(110, 110, 0), true));
    Place();
    EXPECT_FLOAT_EQ(slider->m_visual.m_main->m_shader.m_stage_time[0], 2.0f);
    slider->SetEnabled(true);
    EXPECT_EQ(slider->m_state, GUI_SLIDER_NORMAL);
    EXPECT_EQ(slider->m_toddler->m_state, GUI_BUTTON_NORMAL);
}

TEST_F(SliderTest, ScrollArrowsStepAtMostEveryFifthOfASecond) {
    auto* scroll = Make<GUIScroll>(GUI_ORIENTATION_HORIZONTAL);
    EXPECT_EQ(scroll->m_toddler->m_click_sound, Sound("GUI_SOUND_SCROLL_TODDLER_CLICK"))
        << "the scroll toddler's sounds after \"toddler_size\"";
    // Without "toddler_size" a scroll bar still has the slider's toddler sound.
    auto* plain = new GUIScroll("plain", user);
    EXPECT_EQ(plain->m_toddler->m_click_sound, Sound("GUI_SOUND_SLIDER_TODDLER_CLICK"));
    EXPECT_EQ(plain->m_inc->m_name, "plain_inc");
    EXPECT_EQ(plain->m_dec->m_name, "plain_dec");
    delete plain;

    for (GUIButton* arrow : {scroll->m_inc, scroll->m_dec}) {
        arrow->SetSize(cVector3(20, 20, 1));
        arrow->m_visual.SetShader(PlainShader());
    }
    // The last three numbers are an offset from the scroll bar at x = 100: inc covers 400 to 420
    // and dec 440 to 460, where the clicks at 410 and 450 land.
    scroll->SetProperty("inc_matrix", "1 0 0 0 1 0 0 0 1 300 0 0");
    scroll->SetProperty("dec_matrix", "1 0 0 0 1 0 0 0 1 340 0 0");
    scroll->SetProperty("cur", "50");
    Place();
    cTimerManager::Instance()->m_frame_time = 0.05f;
    // A click takes two frames of 0.05 s. The second click on dec therefore comes too early for
    // another step, while the four idle frames add the 0.2 s after which inc may step.
    auto click = [&](float x) {
        FrameAt(x, 110, true);
        FrameAt(x, 110, false);
    };
    click(450); // dec: + 1
    EXPECT_FLOAT_EQ(scroll->GetCur(), 51.0f);
    click(450); // within 0.2 s of the step
    EXPECT_FLOAT_EQ(scroll->GetCur(), 51.0f);
    for (int i = 0; i < 4; ++i)
        FrameAt(600, 600, false);
    click(410); // inc: - 1
    EXPECT_FLOAT_EQ(scroll->GetCur(), 50.0f);

    scroll->SetEnabled(false);
    EXPECT_EQ(scroll->m_inc->m_state, GUI_BUTTON_DISABLED);
    EXPECT_EQ(scroll->m_dec->m_state, GUI_BUTTON_DISABLED);
}

} // namespace

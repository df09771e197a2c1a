/*
 * Lays out texts in a box of known size and reads the resulting quads back from the vertex buffer
 * to check wrapping, alignment, justification and line breaks. Make creates a layout model and a
 * text widget on it and runs Update, which builds the quads; Pen and Quads then inspect them.
 * Positions are relative to the centre of the box, with y upward, so the first line's pen is at y
 * = 20 - 10 = 10 and each further line lies 10 lower. The later tests cover how the block follows
 * its layout model and what happens without one.
 */
#include "gui/include/guitext.h"

#include "widget_fixture.h"

#include <cstring>

namespace {

// A layout model 100 x 40 at the origin: the text box runs from (-50, -20) to (50, 20); letters are 5 wide,
// lines 10 high.
class TextTest : public WidgetTest {
protected:
    GUIText* Make(const std::string& text, const std::string& alignment = "", bool border_fix = false) {
        // The number of existing models goes into the name, so repeated calls within one test get
        // layout models of their own.
        ModelInstance* page = FormModel("page" + std::to_string(m_form_models.size()), 0, 0, 100, 40);
        page->m_player.m_frame_count = 1;
        auto* widget = new GUIText("text", user);
        widget->SetProperty("model", "form\\" + page->m_model->m_name);
        if (!alignment.empty())
            widget->SetProperty("alignment", alignment);
        widget->SetProperty("border_fix", border_fix ? "true" : "false");
        widget->SetProperty("text", text);
        // The quads exist only after this Update; Pen and Quads would otherwise read an empty
        // model.
        EXPECT_TRUE(widget->Update());
        return widget;
    }
    // The pen of quad k in text-box coordinates.
    static cVector2 Pen(const GUIText* widget, uint32_t k) {
        const VertexBufferHolderPtr& holder = widget->GetTextInstance()->m_vertex_buffer;
        const auto* vertices = static_cast<const uint8_t*>(holder->m_buffer->Lock(0, 4096));
        float xy[2];
        // A quad has four vertices, and the second one, 4 * k + 1, lies at the pen position. Its
        // first two floats are x and y. They are copied out before the buffer is unlocked, and
        // quad k has to lie within the 4096 bytes that were locked.
        std::memcpy(xy, vertices + (4 * k + 1) * TEXT_VERTEX_SIZE, sizeof(xy));
        holder->m_buffer->Unlock();
        return cVector2(xy[0], xy[1]);
    }
    static uint32_t Quads(const GUIText* widget) { return widget->GetTextInstance()->m_model->m_index_count / 6; }
};

TEST_F(TextTest, TextBoxIsCentredOnTheOrigin) {
    GUIText* widget = Make("A");
    EXPECT_FLOAT_EQ(widget->m_text_box.m_local_min.x, -50.0f);
    EXPECT_FLOAT_EQ(widget->m_text_box.m_local_max.y, 20.0f);
    const cVector3 size = widget->GetParentSize();
    EXPECT_FLOAT_EQ(size.x, 100.0f);
    EXPECT_FLOAT_EQ(size.y, 40.0f);
    Place();
    EXPECT_FALSE(m_form_models.back()->IsVisible()) << "the layout model is never drawn";
    EXPECT_TRUE(widget->GetTextInstance()->IsVisible());
}

TEST_F(TextTest, LinesAndAlignments) {
    struct Quad {
        // Counts drawn letters only, as spaces make no quad: in "AAAA BBBB" the first B is quad 4,
        // though it is the sixth character.
        uint32_t index;
        float x, y;
    };
    struct Case {
        const char* what;
        const char* text;
        const char* alignment;
        bool border_fix;
        uint32_t quads;
        std::vector<Quad> pens;
    };
    // The box holds 20 characters a line, so four words of four letters with their spaces (95
    // units) fit and a fifth wraps. Justified, the same four words take 80 units and the remaining
    // 20 are shared by three gaps, which puts quad 4 at -50 + 20 + 20 / 3. In the indented
    // paragraph the two spaces count twice, once as indent and once as tokens: -50 + 10 + 10 =
    // -30. A justified line with one word has no gap to share the rest among.
    const Case cases[] = {
        {"words wrap, the space after a wrap is dropped",
         "AAAA BBBB CCCC DDDD EEEE FFFF",
         "",
         false,
         24,
         {{0, -50, 10}, {4, -25, 10}, {12, 25, 10}, {16, -50, 0}, {20, -25, 0}}},
        {"right-aligned lines end at the edge without their spaces", "AB  ", "rt", false, 2, {{0, 40, 10}}},
        {"centred both ways", "AB", "cc", false, 2, {{0, -5, -5}}},
        {"bottom starts one line up per line", "AB", "lb", false, 2, {{0, -50, -10}}},
        {"CR LF is one break", "A\r\nB", "", false, 2, {{1, -50, 0}}},
        {"LF CR is one break", "A\n\rB", "", false, 2, {{1, -50, 0}}},
        {"a lone CR is a break", "A\rB", "", false, 2, {{1, -50, 0}}},
        {"backslash-n is a break", "A\\nB", "", false, 2, {{1, -50, 0}}},
        {"two breaks leave an empty line", "A\n\nB", "", false, 2, {{1, -50, -10}}},
        {"spaces after a newline are kept", "A\n  B", "", false, 2, {{1, -50, 0}}},
        {"a word wider than the box sits alone",
         "A BBBBBBBBBBBBBBBBBBBBBBBBB C",
         "",
         false,
         27,
         {{0, -50, 10}, {1, -50, 0}, {26, -50, -10}}},
        {"justified lines fill the width, the last is not stretched",
         "AAAA BBBB CCCC DDDD EEEE FFFF",
         "",
         true,
         24,
         {{0, -50, 10}, {4, -50 + 20 + 20.0f / 3, 10}, {12, 30, 10}, {16, -50, 0}, {20, -25, 0}}},
        // The indent starts the last line of a paragraph, whose tokens then follow, the spaces included.
        {"justified paragraphs keep their indent", "  AAAA", "", true, 4, {{0, -30, 10}}},
        {"a justified wrapped line with one word starts at the left",
         "AAAAAAAAAAAAAAAAAAA B",
         "",
         true,
         20,
         {{0, -50, 10}, {19, -50, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUIText* widget = Make(c.text, c.alignment, c.border_fix);
        EXPECT_EQ(Quads(widget), c.quads);
        for (const Quad& quad : c.pens) {
            const cVector2 pen = Pen(widget, quad.index);
            // Compared with a tolerance because the justified gap of 20 / 3 has no exact float
            // value.
            EXPECT_NEAR(pen.x, quad.x, 1e-4) << "quad " << quad.index;
            EXPECT_NEAR(pen.y, quad.y, 1e-4) << "quad " << quad.index;
        }
        delete widget;
    }
}

TEST_F(TextTest, BlockFollowsTheLayoutModel) {
    GUIText* widget = Make("AB");
    // A reference to the live matrix, so these checks have to come before the layout model is
    // changed below.
    const cMatrix4& fitted = widget->GetTextInstance()->m_world;
    EXPECT_FLOAT_EQ(fitted.At(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(fitted.At(3, 0), 50.0f) << "the box centre";
    EXPECT_FLOAT_EQ(fitted.At(3, 1), 20.0f);

    // A layout model grown to twice its size carries the text with it.
    widget->SetProperty("apply_placement_matrix", "false");
    PlaceModelInstance(m_form_models.back().get(), cMatrix4::Scaling(cVector3(2, 2, 1)));
    widget->Update();
    EXPECT_FLOAT_EQ(widget->GetTextInstance()->m_world.At(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(widget->GetTextInstance()->m_world.At(3, 0), 100.0f);

    widget->SetProperty("angle_z", "90");
    EXPECT_EQ(widget->GetProperty("angle_z").substr(0, 4), "90.0");
    widget->Update();
    // The quarter turn moves the scale of 2 off the diagonal: the first row becomes (0, 2) and the
    // second (-2, 0), so the rotation is added to the layout model's scale and does not replace
    // it.
    EXPECT_NEAR(widget->GetTextInstance()->m_world.At(0, 1), 2.0f, 1e-5);
    EXPECT_NEAR(widget->GetTextInstance()->m_world.At(1, 0), -2.0f, 1e-5);
}

TEST_F(TextTest, MissingModelAndFont) {
    auto* widget = new GUIText("text", user);
    widget->SetProperty("model", "form\\none");
    widget->SetProperty("text", "AB CD");
    EXPECT_TRUE(widget->Update()) << "no layout model: each word on its own line";
    // Four letters make four quads. Quad 2 is the C, and it lies exactly one line below the A
    // because a widget without a layout model has no width to fit two words into.
    EXPECT_EQ(Quads(widget), 4u);
    EXPECT_FLOAT_EQ(Pen(widget, 2).y - Pen(widget, 0).y, -10.0f);
    widget->SetProperty("font_id", "5");
    EXPECT_FALSE(widget->Update());
    // The text stays dirty after the failure, so the Update with font 0 still has work to do. By
    // then the missing id has emptied the text, which succeeds but hides the text model.
    EXPECT_TRUE(widget->m_text_dirty);
    widget->SetProperty("text_id", "missing");
    widget->SetProperty("font_id", "0");
    EXPECT_TRUE(widget->Update());
    Place();
    EXPECT_FALSE(widget->GetTextInstance()->IsVisible());
}

} // namespace

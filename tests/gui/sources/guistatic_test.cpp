/*
 * Checks how a static turns its text into glyph quads, spreads long text over a chain of linked
 * statics and takes its place and size from a helper model. Setting a text or font only changes
 * the static's data; the quads are built by the next Update, which reports failure when the font
 * is missing. Wrapping over a chain happens earlier, as soon as the text is set on the first
 * static, so those tests never call Update.
 */
#include "gui/include/guistatic.h"

#include "engine/model/model.h"
#include "widget_fixture.h"

#include <cmath>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class StaticTest : public WidgetTest {
protected:
    // Statics s0.. under one parent, each placed on a helper 32 units wide, linked when asked.
    std::vector<GUIStatic*> Chain(const std::vector<bool>& linked) {
        // Characters are 5 units wide here, so a line of 32 units holds six of them.
        FormModel("line", 0, 0, 32, 10);
        auto* parent = new GUIWindow("lines", user);
        std::vector<GUIStatic*> statics;
        for (size_t i = 0; i < linked.size(); ++i) {
            auto* line = new GUIStatic("s" + std::to_string(i), parent);
            line->SetProperty("helper", "form\\line");
            line->SetProperty("link", linked[i] ? "true" : "false");
            statics.push_back(line);
        }
        return statics;
    }
    static std::string Text(const GUIStatic* line) { return WideToUtf8(line->m_text); }
};

TEST_F(StaticTest, TextFillsTheTextModelOnUpdate) {
    auto* label = new GUIStatic("label", user);
    EXPECT_EQ(label->m_visual.m_main, label->GetTextInstance());
    EXPECT_EQ(label->GetTextInstance()->m_model->m_index_count, 0u);
    label->SetProperty("text", "AB CD");
    EXPECT_TRUE(label->m_text_dirty);
    EXPECT_EQ(label->GetProperty("text"), "AB CD");
    EXPECT_TRUE(label->Update());
    EXPECT_FALSE(label->m_text_dirty);
    EXPECT_EQ(label->GetTextInstance()->m_model->m_index_count, 4u * 6u) << "the space makes no quad";
    // Five characters of 5 units each: the space counts toward the width although it has no quad.
    EXPECT_FLOAT_EQ(label->m_text_size.x, 25.0f);
    EXPECT_FLOAT_EQ(label->m_text_size.y, 10.0f);
    Place();
    EXPECT_TRUE(label->GetTextInstance()->IsVisible());

    label->SetText(u"AB CD");
    EXPECT_FALSE(label->m_text_dirty) << "the same text changes nothing";

    // An empty text hides the text model but keeps its glyphs.
    label->SetProperty("text", "");
    label->Update();
    Place();
    EXPECT_FALSE(label->GetTextInstance()->IsVisible());
    EXPECT_EQ(label->GetTextInstance()->m_model->m_index_count, 4u * 6u);
}

TEST_F(StaticTest, TextIdAndFontIdInput) {
    auto* label = new GUIStatic("label", user);
    label->SetProperty("text", "A");
    label->SetProperty("text_id", "");
    EXPECT_EQ(Text(label), "A") << "an empty id does nothing";
    label->SetProperty("text_id", "missing_id");
    EXPECT_EQ(Text(label), "") << "a missing entry is an empty text";
    EXPECT_EQ(label->GetProperty("text_id"), "");

    label->SetProperty("text", "ABC");
    label->SetProperty("font_id", "7");
    EXPECT_FALSE(label->Update()) << "no font 7";
    // A failed Update leaves the text dirty. That is what lets the later Update with font 0 build
    // the three letters without the text being set again.
    EXPECT_TRUE(label->m_text_dirty);
    label->SetProperty("font_id", "-1");
    EXPECT_FALSE(label->Update());
    label->SetProperty("font_id", "0");
    EXPECT_TRUE(label->Update());
    EXPECT_EQ(label->GetTextInstance()->m_model->m_index_count, 3u * 6u);
}

TEST_F(StaticTest, LineChainsWrapWords) {
    struct Case {
        const char* what;
        std::vector<bool> linked;
        std::string text;
        std::vector<std::string> lines;
        std::string last;
    };
    // "AAA BBB" needs 35 units and a line has 32, so the second word moves on while the space
    // stays behind on the first line. Words left over after the last linked static, such as DDD,
    // are lost. The nine-letter word needs 45 units and fits nowhere: the lines after the first
    // are left empty, and B is never placed.
    const Case cases[] = {
        {"words spread over the chain", {true, true, true}, "AAA BBB CCC DDD", {"AAA ", "BBB ", "CCC "}, "s2"},
        {"the text ends in the first static", {true, true, true}, "AA B", {"AA B", "old", "old"}, "s0"},
        {"the text ends in the second static", {true, true, true}, "AAA BBBB", {"AAA ", "BBBB", "old"}, "s1"},
        {"a newline ends the line", {true, true, true}, "A\nBB", {"A", "BB", "old"}, "s1"},
        {"two newlines leave an empty static", {true, true, true}, "A\n\nBB", {"A", "", "BB"}, "s2"},
        {"an unlinked static is skipped", {true, false, true}, "AAA BBB", {"AAA ", "old", "BBB"}, "s2"},
        {"a word wider than every line is dropped", {true, true, true}, "A AAAAAAAAA B", {"A ", "", ""}, "s2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GUIStatic*> lines = Chain(c.linked);
        // The marker is written straight into the field, without the wrapping that setting a text
        // starts. Afterwards it tells the statics the text never reached, which keep "old", from
        // those that were emptied.
        for (GUIStatic* line : lines)
            line->m_text = u"old";
        lines[0]->SetProperty("text", c.text);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(Text(lines[i]), c.lines[i]) << i;
        // "last" names the static in which the text ended, so a caller can tell how much of the
        // chain is in use.
        EXPECT_EQ(lines[0]->GetProperty("last"), c.last);
        delete lines[0]->m_parent;
        DropLastFormModel();
    }
}

TEST_F(StaticTest, HelperPlacesTheStatic) {
    FormModel("box", 40, 60, 200, 30);
    auto* label = new GUIStatic("label", user);
    label->SetProperty("model", "form\\box");
    EXPECT_EQ(label->m_helper, m_form_models.back().get());
    EXPECT_EQ(label->m_visual.m_main, label->GetTextInstance()) << "\"model\" names the helper only";
    EXPECT_EQ(m_form_models.back()->m_hidden, 1);
    const cVector3 size = label->GetParentSize();
    EXPECT_FLOAT_EQ(size.x, 200.0f);
    EXPECT_FLOAT_EQ(size.y, 30.0f);
    label->SetProperty("text", "A");
    label->Update();
    EXPECT_FLOAT_EQ(label->m_local.At(3, 0), 40.0f);
    EXPECT_FLOAT_EQ(label->m_local.At(3, 1), 60.0f);

    label->SetProperty("helper", "form\\none");
    // A helper that is not found clears the previous one, and the parent size falls back to the
    // whole screen.
    EXPECT_EQ(label->m_helper, nullptr);
    const cVector3 screen = label->GetParentSize();
    EXPECT_FLOAT_EQ(screen.x, 1024.0f);
    EXPECT_FLOAT_EQ(screen.y, 768.0f);
}

TEST_F(StaticTest, ScalingWithoutAReferenceLeavesTheSizeUnscaled) {
    // With a box of no extent and an animation that does not exist, there is nothing to derive a
    // scale from. Dividing by the zero size would show as infinity or NaN in the matrix, so the
    // scale has to stay 1 while the position still comes from the helper.
    FormModel("flat", 10, 20, 0, 0); // no "appear" animation, and a flat box
    auto* label = new GUIStatic("label", user);
    label->SetProperty("helper", "form\\flat");
    label->SetProperty("scaling", "true");
    label->SetProperty("animation", "missing");
    label->SetProperty("text", "A");
    label->Update();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(label->m_world.m[i])) << i;
    EXPECT_FLOAT_EQ(label->m_world.At(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(label->m_world.At(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(label->m_world.At(3, 0), 10.0f);
    Place();
    EXPECT_TRUE(label->GetTextInstance()->IsVisible());
}

} // namespace

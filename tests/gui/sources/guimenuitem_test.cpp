/*
 * Moves the mouse over a menu of three items, clicks and sets properties, then checks each item's
 * font, selection and sensitive area. FrameAt plays a frame with the pointer at a place and the
 * button held or not, so a click takes a held frame and a released one. Selecting an item
 * deselects its siblings, which is why the tests look at several items after one click. Place lays
 * the items out again before visibility or positions are read.
 */
#include "gui/include/guimenuitem.h"

#include "gui/include/guievents.h"
#include "widget_fixture.h"

namespace {

// Items "AB" at (100, 100 + 40 i); font 1 is twice as wide as font 0.
class MenuItemTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* wide = new GUIFont(nullptr);
        // Each letter advances by the full size, so "AB" is 20 wide in this font and 10 in font 0.
        // The width alone then shows which font is in use.
        wide->m_size = 10.0f;
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            wide->m_glyphs[c] = GUIGlyph{static_cast<uint16_t>(c), 0.0f, 0.0f, 0.01f, 0.01f, 1.0f};
        gui->m_font_table->SetFont(1, wide);
        menu = new GUIWindow("menu", user);
        for (int i = 0; i < 3; ++i) {
            auto* item = new GUIMenuItem("item" + std::to_string(i), menu);
            item->m_local = cMatrix4::Translation(cVector3(100, 100 + 40.0f * i, 0));
            item->SetProperty("text", "AB");
            item->SetProperty("select_font_id", "1");
            items.push_back(item);
        }
        Place();
    }
    // The point over item i's text.
    void At(int i, bool held) { FrameAt(105, 105 + 40.0f * i, held); }
    // A quad takes six indices, so 24 of them mean four letters.
    uint32_t Quads(GUIMenuItem* item) { return item->GetTextInstance()->m_model->m_index_count / 6; }

    GUIWindow* menu = nullptr;
    std::vector<GUIMenuItem*> items;
};

TEST_F(MenuItemTest, HoverFontAndReleaseAnywhereClicks) {
    EventLog log;
    items[1]->SetEventHandler(GUI_EVENT_CLICK, log.Handler());
    FrameAt(500, 500, false);
    EXPECT_FLOAT_EQ(items[1]->m_text_size.x, 10.0f);
    At(1, false);
    EXPECT_EQ(items[1]->m_current_font_id, 1);
    EXPECT_FLOAT_EQ(items[1]->m_text_size.x, 20.0f) << "the select font while hovered";
    FrameAt(500, 500, true); // pressed elsewhere
    EXPECT_EQ(items[1]->m_current_font_id, 0);
    // The press began outside and is dragged onto the item, which raises nothing yet. The click
    // comes with the release over the item, wherever the button went down.
    At(1, true);
    EXPECT_TRUE(log.raised.empty());
    At(1, false);
    ASSERT_EQ(log.raised.size(), 1u);
    EXPECT_EQ(log.raised[0], items[1]);
    EXPECT_TRUE(items[1]->m_selected);
    FrameAt(500, 500, false);
    EXPECT_EQ(items[1]->m_current_font_id, 1) << "the select font while selected";

    // Selecting another deselects the first.
    At(2, true);
    At(2, false);
    EXPECT_TRUE(items[2]->m_selected);
    EXPECT_FALSE(items[1]->m_selected);
    // Item 2 has no handler, so its click leaves the log at one entry.
    EXPECT_EQ(log.raised.size(), 1u);
    FrameAt(500, 500, false);
    EXPECT_EQ(items[1]->m_current_font_id, 0);
}

TEST_F(MenuItemTest, SelectionModelShowsWhileSelected) {
    FormModel("frame", 0, 0, 200, 30);
    items[0]->SetProperty("model", "form\\frame");
    EXPECT_EQ(items[0]->m_selection.m_main, m_form_models.back().get());
    EXPECT_EQ(items[0]->m_visual.m_main, items[0]->GetTextInstance()) << "\"model\" is the selection visual's";
    // The size comes from the selection model, 200 wide, not from the 10 of the text, even while
    // the model is hidden.
    const cVector3 size = items[0]->GetParentSize();
    EXPECT_FLOAT_EQ(size.x, 200.0f);
    Place();
    EXPECT_FALSE(m_form_models.back()->IsVisible());
    items[0]->SetProperty("menu_select", "true");
    Place();
    EXPECT_TRUE(m_form_models.back()->IsVisible());
    EXPECT_FLOAT_EQ(items[0]->GetTextInstance()->m_world.At(3, 0), 100.0f) << "the text sits on the model";
}

TEST_F(MenuItemTest, AnItemWithATextIsHoveredOverItsWholeRow) {
    // Rows from x 100 to 400 under items 0 and 1; item 1 has no text.
    for (int i = 0; i < 2; ++i) {
        FormModel("row" + std::to_string(i), 100, 95 + 40.0f * i, 300, 30);
        items[i]->SetProperty("model", "form\\row" + std::to_string(i));
    }
    items[1]->SetProperty("text", "");
    Place();
    EventLog log;
    for (GUIMenuItem* item : items)
        item->SetEventHandler(GUI_EVENT_CLICK, log.Handler());
    // The text ends at x 110, but the row reaches from 100 to 400 and from y 95 to 125, so the
    // item is hit at 350.
    FrameAt(350, 110, false); // on the row, far right of the text
    EXPECT_EQ(items[0]->m_current_font_id, 1) << "hovered over its row";
    FrameAt(350, 110, true);
    FrameAt(350, 110, false);
    ASSERT_EQ(log.raised.size(), 1u);
    EXPECT_EQ(log.raised[0], items[0]);
    EXPECT_TRUE(items[0]->m_selected);

    // This point lies in item 1's row, y 135 to 165. Without a text the item ignores it, and the
    // selection of item 0 stays.
    FrameAt(350, 150, true); // the empty row takes no click
    FrameAt(350, 150, false);
    EXPECT_EQ(log.raised.size(), 1u);
    EXPECT_TRUE(items[0]->m_selected);
    FrameAt(350, 190, true); // nor does the point beside item 2's text, which has no row
    FrameAt(350, 190, false);
    EXPECT_EQ(log.raised.size(), 1u);
}

TEST_F(MenuItemTest, NeverSelectAndMenuSelect) {
    items[0]->SetProperty("menu_select", "true");
    items[2]->SetProperty("never_select", "true");
    EXPECT_EQ(items[2]->GetProperty("never_select"), "true");
    At(2, true);
    At(2, false);
    EXPECT_FALSE(items[2]->m_selected);
    EXPECT_FALSE(items[0]->m_selected) << "siblings are deselected all the same";
    FrameAt(500, 500, false);
    EXPECT_EQ(items[2]->m_current_font_id, 0) << "the select font only while hovered";

    items[1]->SetProperty("menu_select", "true");
    items[1]->SetProperty("font_id", "1");
    // Setting the field directly skips the deselection of siblings, which leaves two items
    // selected. Selecting item 1 again changes nothing, whereas item 2 clears both although it
    // never becomes selected itself.
    items[0]->m_selected = true; // a second selection of a selected item does nothing
    items[1]->SetProperty("menu_select", "true");
    EXPECT_TRUE(items[0]->m_selected);
    items[2]->SetProperty("menu_select", "true");
    EXPECT_FALSE(items[0]->m_selected);
    EXPECT_FALSE(items[1]->m_selected);
}

TEST_F(MenuItemTest, HandlerTextChangeAndMissingFonts) {
    struct Renamer {
        GUIMenuItem* item;
        void OnClick(uintptr_t) { item->SetProperty("text", "ABCD"); }
    } renamer{items[0]};
    // The text changes while the item is still handling its click, so the item has to cope with
    // new content in the middle of its own event.
    items[0]->SetEventHandler(GUI_EVENT_CLICK, cDelegatePtr(new cMethodDelegate<Renamer>(&renamer, &Renamer::OnClick)));
    At(0, true);
    At(0, false);
    EXPECT_EQ(Quads(items[0]), 4u) << "the new text is drawn at the next placement";

    // The table has no font 9, so placement fails. The dirty flag is cleared even so, which avoids
    // a new attempt in every frame; setting font 0 below is the change that triggers the refill.
    items[1]->SetProperty("font_id", "9");
    EXPECT_FALSE(items[1]->UpdatePlacement());
    EXPECT_FALSE(items[1]->m_text_dirty) << "the refill waits for the next change";
    // The id has no text behind it, so the item ends up empty and its text instance is hidden.
    items[1]->SetProperty("text_id", "missing");
    items[1]->SetProperty("font_id", "0");
    EXPECT_TRUE(items[1]->UpdatePlacement());
    EXPECT_TRUE(items[1]->m_text.empty()) << "the text id wins over the text";
    EXPECT_FALSE(items[1]->GetTextInstance()->IsVisible());
}

} // namespace

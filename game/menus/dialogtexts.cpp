/*
 * Writes texts into windows, shortens names to the room a window has, and shows save and name
 * errors in message boxes. SetWindowName joins three steps: TextBoxWidth finds the width and the
 * fonts, CutToWidth shortens the name, and SetWindowText picks the setter that suits the window's
 * type. Texts given by id come from the GUI system's text table through GameText.
 */
#include "game/menus/dialogtexts.h"

#include "engine/core/textconv.h"
#include "engine/model/model.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/profile/profile.h"
#include "game/Sources/profile/profilelist.h"
#include "game/menus/messagebox.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guifont.h"
#include "gui/include/guifonttable.h"
#include "gui/include/guimenuitem.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"

#include <algorithm>

void SetWindowText(GUIWindow* window, const std::u16string& text) {
    if (!window)
        return;
    // The two typed setters take the UTF-16 text as it is; the property takes a narrow string,
    // hence the conversion to UTF-8 in the last branch.
    if (auto* label = dynamic_cast<GUIStatic*>(window))
        label->SetText(text);
    else if (auto* box = dynamic_cast<GUIEditBox*>(window))
        box->SetText(text);
    else
        window->SetProperty("text", WideToUtf8(text));
}

void FillDialogTexts(GUIWindow* dialog, const std::u16string& title, const std::u16string& text) {
    for (GUIWindow* child : dialog->m_children)
        if (child->GetProperty("link") == "true")
            SetWindowText(child, u"");
    // SetWindowText ignores a null window, so a null result of FindChild needs no check here.
    SetWindowText(dialog->FindChild("title_text_0"), title);
    SetWindowText(dialog->FindChild("main_text_0"), text);
}

std::u16string GameText(const std::string& id) {
    const GUISystem* gui = GUISystem::Existing();
    return gui && gui->m_text_table ? gui->m_text_table->GetText(id) : std::u16string();
}

void ReportSaveFailure() {
    OkMessageBox::Show(GameText("SAVE_FAILED_TITLE"), GameText("SAVE_FAILED_TEXT"));
}

void ReportRefusedName(const ProfileList& profiles, const std::u16string& name) {
    // The comparison uses file names because two different profile names can lead to the same
    // file. The first match is reported and ends the search.
    const std::string file_name = Profile::FileNameOf(name);
    for (const auto& [listed, profile] : profiles.m_profiles)
        if (Profile::FileNameOf(listed) == file_name) {
            OkMessageBox::Show(GameText("PROFILE_NAME_CONFLICT_TITLE"),
                               GameText("PROFILE_NAME_CONFLICT_TEXT_0") + u" " +
                                   GameText("PROFILE_NAME_CONFLICT_TEXT_1") + u" " +
                                   GameText("PROFILE_NAME_CONFLICT_TEXT_2"));
            return;
        }
    ReportSaveFailure();
}

std::u16string CutToWidth(const std::u16string& before, const std::u16string& text, const std::u16string& after,
                          float width, const std::vector<const GUIFont*>& fonts) {
    const auto fits = [&](const std::u16string& line) {
        // With an empty font list all_of is true, so the line comes back uncut.
        return std::all_of(fonts.begin(), fonts.end(),
                           [&](const GUIFont* font) { return font->GetTextWidth(line) <= width; });
    };
    std::u16string line = before + text + after;
    if (fits(line))
        return line;
    size_t kept = text.size();
    // Each pass drops at least one more unit of the text until the line fits or nothing is left.
    // If "Anna B" is too wide, the first pass keeps "Anna ", trims the space and tries "Anna" with
    // the ellipsis.
    do {
        if (kept > 0)
            --kept;
        // A high surrogate at the end has just lost its low half, so it goes too. For "A" followed
        // by a pair, kept falls from 3 to 2 and then to 1.
        if (kept > 0 && (text[kept - 1] & 0xFC00) == 0xD800)
            --kept;
        // Trimming works on a separate end, so kept alone measures the progress of the loop.
        size_t end = kept;
        while (end > 0 && text[end - 1] == u' ')
            --end;
        line = before + text.substr(0, end) + u"\u2026" + after;
    } while (kept > 0 && !fits(line));
    // The line may still be wider than width here: once the text is used up, before and after are
    // returned whole around the ellipsis.
    return line;
}

float TextBoxWidth(const GUIWindow* window, std::vector<const GUIFont*>& fonts) {
    // Emptied first so that a reused vector carries no old fonts. An empty list on return tells
    // the caller that the text cannot be measured.
    fonts.clear();
    const GUISystem* gui = GUISystem::Existing();
    if (!window || !gui || !gui->m_font_table)
        return 0.0f;
    const ModelInstance* box = nullptr;
    std::vector<int> font_ids;
    if (const auto* label = dynamic_cast<const GUIStatic*>(window)) {
        box = label->m_helper;
        font_ids = {label->m_font_id};
    } else if (const auto* item = dynamic_cast<const GUIMenuItem*>(window)) {
        box = item->m_selection.m_main;
        font_ids = {item->m_font_id, item->m_select_font_id};
    }
    const Model* model = box ? box->m_model.Get() : nullptr;
    if (!model)
        return 0.0f;
    // Ids without a font in the table are left out, so the list can be shorter than font_ids or
    // empty even when the box has a width.
    for (int id : font_ids)
        if (const GUIFont* font = gui->m_font_table->GetFont(id).Get())
            fonts.push_back(font);
    return model->m_bounds.m_local_max.x - model->m_bounds.m_local_min.x;
}

void SetWindowName(GUIWindow* window, const std::u16string& before, const std::u16string& name,
                   const std::u16string& after) {
    std::vector<const GUIFont*> fonts;
    const float width = TextBoxWidth(window, fonts);
    // Without fonts there is nothing to measure with, so the name is written in full and the width
    // is not used.
    SetWindowText(window, fonts.empty() ? before + name + after : CutToWidth(before, name, after, width, fonts));
}

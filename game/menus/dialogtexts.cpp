#include "game/menus/dialogtexts.h"

#include "engine/core/textconv.h"
#include "game/Sources/profile/profile.h"
#include "game/Sources/profile/profilelist.h"
#include "game/menus/messagebox.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"

void SetWindowText(GUIWindow* window, const std::u16string& text) {
    if (!window)
        return;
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

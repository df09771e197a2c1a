/*
 * Asks the player for a name through a single dialog that the first Show creates and later ones
 * use again. Show stores the two answer delegates as event handlers and fills in the texts and the
 * starting name; each edit then runs OnNameChanged, which limits the text and switches the ok
 * button. An answer hides the dialog and calls the stored delegate, which can read the text
 * through TypedName or "edit_text".
 */
#include "game/menus/gameentername.h"

#include "engine/core/propertyaccessor.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/textconv.h"
#include "game/menus/dialogkeys.h"
#include "game/menus/dialogtexts.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"

namespace {

// The dialog's answers.
constexpr const char* EVENT_ACCEPT = "on_accept";
constexpr const char* EVENT_CANCEL = "on_cancel";

GameEnterName* g_dialog = nullptr;

GUIEditBox* NameBox(GUIWindow* dialog) {
    return dialog ? dynamic_cast<GUIEditBox*>(dialog->FindChild("edit_box_name")) : nullptr;
}

} // namespace

std::u16string TrimName(const std::u16string& name) {
    // "  Al " gives first 2 and last 4, so two characters from index 2 are kept. For a name of
    // blanks alone first reaches last, the second loop does not run and the result is empty.
    size_t first = 0;
    size_t last = name.size();
    while (first < last && name[first] <= 32)
        ++first;
    while (last > first && name[last - 1] <= 32)
        --last;
    return name.substr(first, last - first);
}

GameEnterName::GameEnterName() : GUIDialog("GameEnterName") {
    AddEvent(EVENT_ACCEPT);
    AddEvent(EVENT_CANCEL);
    cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\windows\\profile_small_window");
    AttachForm(form);
    ReleaseResourceRef(form);
    BindChildEvent(this, "ok_btn", GUI_EVENT_CLICK, this, &GameEnterName::OnOk);
    BindChildEvent(this, "cancel_btn", GUI_EVENT_CLICK, this, &GameEnterName::OnCancel);
    BindChildEvent(this, "edit_box_name", GUI_EVENT_CHANGE, this, &GameEnterName::OnNameChanged);
    RegisterStringProperty(cDelegatePtr(new cMethodDelegate<GameEnterName>(this, &GameEnterName::GetName)),
                           cDelegatePtr(), m_properties, "edit_text");
}

GameEnterName::~GameEnterName() {
    if (g_dialog == this)
        g_dialog = nullptr;
}

GameEnterName* GameEnterName::Existing() {
    return g_dialog;
}

std::u16string GameEnterName::TypedName(GUIWindow* dialog) {
    const GUIEditBox* box = NameBox(dialog);
    return box ? box->m_text : std::u16string();
}

void GameEnterName::Show(const std::u16string& title, const std::u16string& text, const std::u16string& name,
                         const cDelegatePtr& on_accept, const cDelegatePtr& on_cancel) {
    if (!g_dialog)
        g_dialog = new GameEnterName();
    GameEnterName* dialog = g_dialog;
    // A request made while the dialog is visible returns before the handlers are set, so the
    // delegates of the question on the screen stay in force.
    if (dialog->m_effective_visible)
        return;
    dialog->SetEventHandler(EVENT_ACCEPT, on_accept);
    dialog->SetEventHandler(EVENT_CANCEL, on_cancel);
    // The base class has to be named: the static Show of this class hides the inherited one.
    dialog->GUIDialog::Show();
    FillDialogTexts(dialog, title, text);
    if (GUIEditBox* box = NameBox(dialog))
        SetWindowText(box, name.substr(0, GAME_NAME_MAX_LENGTH));
    // Called by hand so that ok matches the starting name from the first moment: an empty name
    // leaves it disabled.
    dialog->OnNameChanged(0);
}

bool GameEnterName::ProcessInput(const cVector3& point, bool button) {
    return ProcessDialogInput(this, point, button, "ok_btn", "cancel_btn");
}

void GameEnterName::OnOk(uintptr_t) {
    Hide();
    // The local copy holds the delegate while it runs, even if the handler in m_events is replaced
    // meanwhile.
    const cDelegatePtr answer = m_events[EVENT_ACCEPT];
    InvokeDelegate(answer, reinterpret_cast<uintptr_t>(this));
}

void GameEnterName::OnCancel(uintptr_t) {
    Hide();
    const cDelegatePtr answer = m_events[EVENT_CANCEL];
    InvokeDelegate(answer, reinterpret_cast<uintptr_t>(this));
}

void GameEnterName::OnNameChanged(uintptr_t) {
    GUIWindow* ok = FindChild("ok_btn");
    GUIEditBox* box = NameBox(this);
    if (!ok)
        return;
    // The cut comes before the blank test, so ok is judged by the text that remains. A text of
    // exactly the maximum length is left alone.
    if (box && box->m_text.size() > GAME_NAME_MAX_LENGTH)
        SetWindowText(box, box->m_text.substr(0, GAME_NAME_MAX_LENGTH));
    ok->SetEnabled(box && !TrimName(box->m_text).empty());
}

// The argument is the address of a std::string that receives the text; without an edit box it
// becomes empty.
void GameEnterName::GetName(uintptr_t value) {
    const GUIEditBox* box = NameBox(this);
    *reinterpret_cast<std::string*>(value) = box ? WideToUtf8(box->m_text) : std::string();
}

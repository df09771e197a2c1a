/*
 * Keeps one box of each kind behind a global pointer, makes it on the first Show and uses it again
 * after that. Show fills and opens a box only when it is off the screen; for the yes/no box it
 * first stores the two answer delegates under their event names. The click handlers hide the box
 * before an answer runs. IsMessageBoxOpen and CloseMessageBoxes work on both boxes through the
 * same pointers.
 */
#include "game/menus/messagebox.h"

#include "engine/core/resources/resourcemanager.h"
#include "game/menus/dialogkeys.h"
#include "game/menus/dialogtexts.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"

namespace {

// The answers of the yes/no box.
constexpr const char* EVENT_YES = "on_yes";
constexpr const char* EVENT_NO = "on_no";

// Set by the first Show and cleared in the destructors, so a box destroyed with its parent is made
// anew by the next Show.
OkMessageBox* g_ok_box = nullptr;
YesNoMessageBox* g_yes_no_box = nullptr;

void AttachNamedForm(GUIFormWindow* window, const char* name) {
    cGUIFormResource* form = cResourceManager::Instance()->GetForm(name);
    window->AttachForm(form);
    ReleaseResourceRef(form);
}

// Visible covers appearing, working and disappearing; only a hidden box is filled again.
bool IsOnScreen(const GUIWindow* box) {
    return box && box->m_effective_visible;
}

// Fills and opens a hidden box at the tail of its parent.
void Open(GUIDialog* box, const std::u16string& title, const std::u16string& text) {
    FillDialogTexts(box, title, text);
    box->Show();
    box->MoveToFront(false);
}

} // namespace

OkMessageBox::OkMessageBox() : GUIDialog("message_box") {
    AttachNamedForm(this, "gui\\windows\\ok_small_window");
    BindChildEvent(this, "ok", GUI_EVENT_CLICK, this, &OkMessageBox::OnOk);
}

// The box belongs to "user"; the pointer goes with it.
OkMessageBox::~OkMessageBox() {
    if (g_ok_box == this)
        g_ok_box = nullptr;
}

OkMessageBox* OkMessageBox::Existing() {
    return g_ok_box;
}

void OkMessageBox::Show(const std::u16string& title, const std::u16string& text) {
    if (!g_ok_box)
        g_ok_box = new OkMessageBox();
    if (!IsOnScreen(g_ok_box))
        Open(g_ok_box, title, text);
}

bool OkMessageBox::ProcessInput(const cVector3& point, bool button) {
    return ProcessDialogInput(this, point, button, "ok", "ok");
}

void OkMessageBox::OnOk(uintptr_t) {
    Hide();
}

YesNoMessageBox::YesNoMessageBox() : GUIDialog("message_box") {
    // The two event names are added once here; each accepted Show then replaces the handlers
    // behind them.
    AddEvent(EVENT_YES);
    AddEvent(EVENT_NO);
    AttachNamedForm(this, "gui\\windows\\yes_no_small_window");
    BindChildEvent(this, "yes", GUI_EVENT_CLICK, this, &YesNoMessageBox::OnYes);
    BindChildEvent(this, "no", GUI_EVENT_CLICK, this, &YesNoMessageBox::OnNo);
}

YesNoMessageBox::~YesNoMessageBox() {
    if (g_yes_no_box == this)
        g_yes_no_box = nullptr;
}

YesNoMessageBox* YesNoMessageBox::Existing() {
    return g_yes_no_box;
}

void YesNoMessageBox::Show(const std::u16string& title, const std::u16string& text, const cDelegatePtr& on_yes,
                           const cDelegatePtr& on_no) {
    if (!g_yes_no_box)
        g_yes_no_box = new YesNoMessageBox();
    YesNoMessageBox* box = g_yes_no_box;
    // This test must come before the handlers are set: a dropped request would otherwise replace
    // the delegates of the question still on the screen.
    if (IsOnScreen(box))
        return;
    box->SetEventHandler(EVENT_YES, on_yes);
    box->SetEventHandler(EVENT_NO, on_no);
    Open(box, title, text);
}

bool YesNoMessageBox::ProcessInput(const cVector3& point, bool button) {
    return ProcessDialogInput(this, point, button, "yes", "no");
}

void YesNoMessageBox::OnYes(uintptr_t sender) {
    // Hide only starts the closing, and the box stays visible while it disappears. A handler that
    // calls YesNoMessageBox::Show straight away therefore has its request dropped.
    Hide();
    // The handler may delete the box's tree: keep the delegate alive on the stack.
    const cDelegatePtr answer = m_events[EVENT_YES];
    InvokeDelegate(answer, sender);
}

void YesNoMessageBox::OnNo(uintptr_t sender) {
    Hide();
    // As in OnYes, a local copy of the delegate outlives the box should the handler destroy it.
    const cDelegatePtr answer = m_events[EVENT_NO];
    InvokeDelegate(answer, sender);
}

bool IsMessageBoxOpen() {
    return IsOnScreen(g_yes_no_box) || IsOnScreen(g_ok_box);
}

void CloseMessageBoxes() {
    // No answer runs because the delegates are invoked only in OnYes and OnNo, not by Hide. A box
    // that was never made has a null pointer, which IsOnScreen reports as not visible.
    if (IsOnScreen(g_yes_no_box))
        g_yes_no_box->Hide();
    if (IsOnScreen(g_ok_box))
        g_ok_box->Hide();
}

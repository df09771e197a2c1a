/*
 * Shows the phrases of one dialog at a time in form windows chosen by speaker type. LoadTypes
 * fills maps keyed by type name, and ShowPhrase uses them to find the window and place for the
 * current phrase. Update turns a click into HintDialog::Next, which on its last phrase clears
 * m_dialog here and calls back into ShowPhrase. The dialog is a borrowed pointer, so its owner has
 * to call DropDialog or SetDialog before deleting it. m_refresh marks a dialog change, so that the
 * click behind it does not also advance the phrase.
 */
#include "game/Sources/hints/hintwindow.h"

#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/textconv.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/hints/hintdialog.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guistatic.h"
#include "gui/include/guiwindowmanager.h"

#include <cstdio>

namespace {

HintWindow* g_hint_window = nullptr;

constexpr const char* POINTING_SOUND = "audio\\game\\menu_pointing";
// The capture chain is followed at most this far; a longer one counts as a loop.
constexpr int MAX_CAPTURE_DEPTH = 256;

// Null both for a missing child and for one that is not a GUIStatic; ShowPhrase relies on this to
// find the end of the lines.
GUIStatic* Line(GUIWindow* window, int index) {
    return dynamic_cast<GUIStatic*>(window->FindChild("string_" + std::to_string(index)));
}

} // namespace

HintWindow* HintWindow::Instance() {
    return g_hint_window ? g_hint_window : CreateInstance();
}

HintWindow* HintWindow::CreateInstance() {
    return CreateSingleton(g_hint_window);
}

HintWindow* HintWindow::Current() {
    return g_hint_window;
}

HintWindow::HintWindow() {
    LoadTypes();
    m_sound = cResourceManager::Instance()->GetSound(POINTING_SOUND);
}

HintWindow::~HintWindow() {
    m_windows.clear();
    m_windows_by_resource.clear();
    ReleaseResourceRef(m_sound);
    if (g_hint_window == this)
        g_hint_window = nullptr;
}

void HintWindow::LoadTypes() {
    cXmlResource* file = cResourceManager::Instance()->GetXml(HINT_TYPES_RESOURCE);
    if (!file)
        return;
    GUIWindow* parent = GUIWindowManager::Instance()->GetWindow("hint_window");
    // Declared outside the loop, so a type without a position takes the last one read: after a
    // type at "10 20", the next one without the attribute also stands at 10, 20.
    float x = 0.0f;
    float y = 0.0f;
    const cXmlNode& root = file->m_document.GetRoot();
    for (const cXmlNode* type = root.GetFirstChild(); type; type = type->GetNext()) {
        const std::string name = GetXmlAttribute(type, "name", "");
        SpeakerType entry;
        std::sscanf(GetXmlAttribute(type, "text_length", "0").c_str(), "%f", &entry.text_length);
        const std::string position = GetXmlAttribute(type, "position", "");
        if (!position.empty() && std::sscanf(position.c_str(), "%f %f", &x, &y) != 2)
            QV_LOG_ERROR("hint type %s: bad position %s", name.c_str(), position.c_str());
        entry.x = x;
        entry.y = y;
        m_types[name] = entry;

        const std::string resource = GetXmlAttribute(type, "resource", "");
        // A reference into the map: the first type naming a form finds null and fills the slot,
        // and later types with the same form get that window.
        GUIFormWindow*& window = m_windows_by_resource[resource];
        if (!window) {
            window = new GUIFormWindow("hint_window", parent);
            if (cGUIFormResource* form = cResourceManager::Instance()->GetForm(resource)) {
                window->AttachForm(form);
                ReleaseResource(form);
            }
            window->SetState(FORM_STATE_HIDDEN);
        }
        m_windows[name] = window;
        m_positions[name] = cVector3(x, y, 0.0f);
    }
    ReleaseResource(file);
}

void HintWindow::SetDialog(HintDialog* dialog) {
    // Makes the next Update skip its click test, so a click that started the dialog does not also
    // pass its first phrase.
    m_refresh = true;
    m_dialog = dialog;
    ShowPhrase();
}

void HintWindow::ShowPhrase() {
    const Phrase* phrase = m_dialog ? m_dialog->CurrentPhrase() : nullptr;
    if (m_dialog && !phrase) {
        // A dialog without phrases ends as soon as it starts.
        HintDialog* ended = m_dialog;
        m_dialog = nullptr;
        ended->Finish();
    }
    if (!phrase) {
        for (auto& [name, window] : m_windows) {
            window->Hide();
            // Whichever window holds the parent's capture loses it, so input is no longer led to a
            // speech window that is going away.
            if (window->m_parent && window->m_parent->m_capture)
                GUIWindow::SetCapture(window->m_parent, nullptr);
            ClearLines(window, 2);
        }
        return;
    }
    // An unlisted type gets a zeroed entry here but no window, so the search below still fails for
    // it.
    m_types.try_emplace(phrase->m_type);
    GUIFormWindow* visible = nullptr;
    for (auto& [name, window] : m_windows)
        if (window->m_effective_visible)
            visible = window;
    const auto found = m_windows.find(phrase->m_type);
    if (found == m_windows.end()) {
        QV_LOG_ERROR("a phrase of the type %s, which levels\\text\\hint_types does not list, is not shown",
                     phrase->m_type.c_str());
        return;
    }
    GUIFormWindow* window = found->second;
    int count = 0;
    // Counts string_0, string_1 and so on up to the first gap: with string_0, string_1 and
    // string_3 the count is 2, and string_3 is not cleared.
    while (Line(window, count))
        ++count;
    ClearLines(window, count);
    if (GUIWindow* first = window->FindChild("string_0"))
        first->SetProperty("text", WideToUtf8(phrase->m_text));
    window->SetMatrix(cMatrix4::Translation(m_positions[phrase->m_type]));
    // When the same window is already up, only its text and place change. It is shown again, with
    // the capture taken anew, if it was hidden or already fading out.
    if (!window->m_effective_visible || window->m_state == FORM_STATE_HIDDEN ||
        window->m_state == FORM_STATE_DISAPPEAR) {
        if (visible)
            visible->Hide();
        window->Show();
        window->CaptureInput();
        window->Update();
        if (GUIWindow* holder = GUIWindowManager::Instance()->GetWindow("hint_window"))
            holder->MoveToFront(false);
    }
    cSoundPlayer::Instance()->Play(m_sound, false);
}

void HintWindow::Update() {
    if (!m_dialog)
        return;
    // A click is looked at only when the dialog did not change since the last Update. One that the
    // capture chain leads elsewhere leaves the phrase standing.
    if (!m_refresh && LeftButtonWentDown()) {
        const Phrase* phrase = m_dialog->CurrentPhrase();
        const auto found = phrase ? m_windows.find(phrase->m_type) : m_windows.end();
        if (!ClickReaches(found != m_windows.end() ? found->second : nullptr))
            return;
        // Next may end the dialog and null m_dialog, so m_dialog must not be used after this
        // without a test; ShowPhrase makes that test itself.
        m_dialog->Next();
        if (PlayerProfile* profile = GetCurrentPlayerProfile())
            if (LocationState* state = profile->FindLocationState())
                state->m_hint_dialog.clear();
        ShowPhrase();
    }
    m_refresh = false;
}

void HintWindow::DropDialog(const HintDialog* dialog) {
    // The pointer is only compared, never followed. The dialog's result is not changed, so a
    // dropped dialog still reads "wait".
    if (!dialog || m_dialog != dialog)
        return;
    m_dialog = nullptr;
    m_refresh = true;
    ShowPhrase();
}

bool HintWindow::IsBubbleShown() const {
    for (const auto& [name, window] : m_windows)
        if (window->m_effective_visible && window->m_state != FORM_STATE_HIDDEN)
            return true;
    return false;
}

bool HintWindow::ClickReaches(const GUIFormWindow* window) const {
    GUIWindow* current = GUIWindowManager::Instance()->GetWindow("root");
    // With no capture at the root, a click anywhere counts.
    if (!current || !current->m_capture)
        return true;
    for (int depth = 0; depth < MAX_CAPTURE_DEPTH; ++depth) {
        GUIWindow* next = current->m_capture;
        if (!next)
            return false;
        if (next == window)
            return true;
        // A window that captures for itself ends the chain, and the click belongs to it. A longer
        // loop, such as root to A to B to A, is ended by the depth limit instead.
        if (next == current)
            return false;
        current = next;
    }
    return false;
}

void HintWindow::ClearLines(GUIFormWindow* window, int count) {
    for (int i = 0; i < count; ++i)
        if (GUIStatic* line = Line(window, i))
            line->SetText(u"");
}

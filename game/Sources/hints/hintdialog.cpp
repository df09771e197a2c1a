/*
 * Steps a counter through its own copy of the phrases.
 */
#include "game/Sources/hints/hintdialog.h"

#include "game/Sources/hints/hintwindow.h"

HintDialog::HintDialog(const std::vector<Phrase>& phrases) : m_phrases(phrases) {}

void HintDialog::Start() {
    m_result = "wait";
    m_counter = 0;
    HintWindow::Instance()->SetDialog(this);
}

void HintDialog::Next() {
    // With three phrases the third call makes the counter 3, which ends the dialog. The window's
    // pointer is cleared before ShowPhrase, so that call hides the windows.
    ++m_counter;
    if (m_counter < static_cast<int>(m_phrases.size()))
        return;
    HintWindow* window = HintWindow::Instance();
    window->m_refresh = true;
    window->m_dialog = nullptr;
    window->ShowPhrase();
    m_result.clear();
}

const Phrase* HintDialog::CurrentPhrase() const {
    if (m_counter < 0 || m_counter >= static_cast<int>(m_phrases.size()))
        return nullptr;
    return &m_phrases[static_cast<size_t>(m_counter)];
}

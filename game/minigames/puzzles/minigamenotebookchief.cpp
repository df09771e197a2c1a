/*
 * Fades hidden ink in on a page and lets the requested result through only with the ink complete.
 * Show restarts the delay, IsWorkingDone turns it into opacity and Finish reads that opacity.
 */
#include "game/minigames/puzzles/minigamenotebookchief.h"

#include "engine/core/maths/mathutil.h"

MiniGameNotebookChief::MiniGameNotebookChief(GUIWindow* parent) : MiniGame("notebook_chief", parent) {
    AttachFormByName("minigames\\location_12\\notebook_chief\\notebook_chief");
    if (GUIWindow* text = RequireChild("text_0"))
        text->SetProperty("text_id", "notebook_chief");
    if ((m_ink = RequireChild("inking")))
        m_ink->SetColor(1.0f, 1.0f, 1.0f, m_ink_alpha);
}

void MiniGameNotebookChief::Show() {
    MiniGame::Show();
    m_delay = NOTEBOOK_INK_DELAY;
    GetMiniGameHost()->SetExitMode(false, "", cDelegatePtr());
}

bool MiniGameNotebookChief::IsWorkingDone(float dt) {
    m_delay -= dt;
    if (m_delay < 1.0f)
        m_ink_alpha = Clamp(m_ink_alpha + dt, 0.0f, 1.0f);
    if (m_ink)
        m_ink->SetColor(1.0f, 1.0f, 1.0f, m_ink_alpha);
    return GUIFormWindow::IsWorkingDone(dt);
}

// The exact comparison works because Clamp stops the sum at exactly 1.0; without it the value
// would pass 1.
void MiniGameNotebookChief::Finish(const std::string& result) {
    MiniGame::Finish(m_ink_alpha == 1.0f ? result : std::string());
}

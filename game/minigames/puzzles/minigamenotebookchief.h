// MiniGameNotebookChief ("notebook_chief"): a notebook page on which hidden ink fades in over one second,
// a second after the page opens. The page counts as read ("close") only when it is closed with the ink
// complete; closed earlier the result is empty. No skip.
#pragma once

#include "game/minigames/minigame.h"

// Seconds from the working state to the ink's start is this less the fade's second.
constexpr float NOTEBOOK_INK_DELAY = 2.0f;

class MiniGameNotebookChief : public MiniGame {
public:
    explicit MiniGameNotebookChief(GUIWindow* parent);

    // Starts the delay; the ink keeps the opacity it had, so a page read before shows it at once.
    void Show() override;
    // Counts the delay down and fades the ink in during its last second.
    bool IsWorkingDone(float dt) override;
    // The requested result with the ink complete, otherwise the empty result.
    void Finish(const std::string& result) override;

    GUIWindow* m_ink = nullptr;
    // Opacity of the ink, 0 to 1.
    float m_ink_alpha = 0.0f;
    float m_delay = NOTEBOOK_INK_DELAY;
};

// FadeWindow: the covering screen between the menu and the game. It fades in over everything, calls its
// owner's completion delegate once the screen is covered (the owner switches screens inside that call),
// fades out and deletes itself.
#pragma once

#include "engine/core/delegate.h"
#include "gui/include/guidialog.h"

#include <string>

class FadeWindow : public GUIDialog {
public:
    // The creator shows it; the window owns itself from then on.
    FadeWindow(const cDelegatePtr& on_covered, const std::string& name, const std::string& form);
    ~FadeWindow() override;

    // While it fades out the cover is drawn last among its siblings, over what the new screen put in front
    // meanwhile (the hero's first phrase), from the frame that put it there; then the form window's
    // placement.
    bool UpdatePlacement() override;
    // The first working frame: the delegate runs, the window moves behind what it made, then disappears.
    bool IsWorkingDone(float dt) override;
    // Hidden after its disappear animation, the window deletes itself.
    void SetState(int32_t state) override;

    cDelegatePtr m_on_covered;
};

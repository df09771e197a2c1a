// FadeWindow: the covering screen between the menu and the game. It fades in over everything, calls its
// owner's completion delegate once the screen is covered (the owner switches screens inside that call),
// fades out and deletes itself. An owner that has work to do before the switch may give a second delegate,
// called once when the cover has at most COVER_LEAD seconds of its fade in left: the timers count a
// frame of up to that length in full, so that work, done while the cover still darkens, does not delay
// the covered screen unless it takes longer.
#pragma once

#include "engine/core/delegate.h"
#include "gui/include/guidialog.h"

#include <string>

class FadeWindow : public GUIDialog {
public:
    // The creator shows it; the window owns itself from then on.
    FadeWindow(const cDelegatePtr& on_covered, const std::string& name, const std::string& form,
               const cDelegatePtr& on_nearly_covered = cDelegatePtr());
    ~FadeWindow() override;

    // While it fades out the cover is drawn last among its siblings, over what the new screen put in front
    // meanwhile (the hero's first phrase), from the frame that put it there; then the form window's
    // placement.
    bool UpdatePlacement() override;
    // The nearly-covered delegate, once, when at most COVER_LEAD seconds of the fade in are left.
    bool IsAppearDone(float dt) override;
    // The first working frame: the delegate runs, the window moves behind what it made, then disappears.
    bool IsWorkingDone(float dt) override;
    // Hidden after its disappear animation, the window deletes itself.
    void SetState(int32_t state) override;

    // The longest frame the timers count in full.
    static constexpr float COVER_LEAD = 0.1f;
    // Seconds left of the playing fade in: 0 when nothing plays.
    float CoverTimeLeft() const;

    cDelegatePtr m_on_covered;
    cDelegatePtr m_on_nearly_covered;
};

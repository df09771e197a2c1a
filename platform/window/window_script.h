// The scripted message source for tests: messages, idle turns and steps of the manual tick clock.
#pragma once

#include "platform/window/messagequeue.h"

#include <cstdint>
#include <deque>

// A scripted source for tests: messages and idle turns in order. An idle turn makes one Poll report
// nothing; a tick step sets the manual tick clock. When the script is used up, WM_QUIT is returned.
class cScriptedMessageSource : public cMessageSource {
public:
    void PushMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PushIdle(int turns = 1);
    void PushTick(uint32_t tick);
    bool Poll(MSG& message) override;
    void Wait() override;
    bool IsDone() const { return m_steps.empty(); }
    int WaitCount() const { return m_waits; }

private:
    enum class StepKind { Message, Idle, Tick };
    struct Step {
        StepKind kind;
        MSG message;
        uint32_t tick;
    };
    void ApplyTicks();
    std::deque<Step> m_steps;
    int m_waits = 0;
};

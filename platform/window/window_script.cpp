/*
 * Plays a prepared list of steps as a message source: the Push calls append to it, Poll and Wait
 * consume it from the front. Tick steps set the manual clock as they are passed, so a message is
 * delivered with the clock already at the tick scripted before it. Once the list is empty, each
 * Poll returns WM_QUIT, which ends a loop built on GetMessage.
 */
#include "platform/window/window_script.h"

#include "platform/system/manualclock.h"
#include "platform/window/window.h"

void cScriptedMessageSource::PushMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    m_steps.push_back(Step{StepKind::Message, MSG{nullptr, message, wParam, lParam}, 0});
}

void cScriptedMessageSource::PushIdle(int turns) {
    for (int i = 0; i < turns; ++i)
        m_steps.push_back(Step{StepKind::Idle, MSG{}, 0});
}

void cScriptedMessageSource::PushTick(uint32_t tick) {
    m_steps.push_back(Step{StepKind::Tick, MSG{}, tick});
}

void cScriptedMessageSource::ApplyTicks() {
    while (!m_steps.empty() && m_steps.front().kind == StepKind::Tick) {
        SetManualTickCount(m_steps.front().tick);
        m_steps.pop_front();
    }
}

bool cScriptedMessageSource::Poll(MSG& message) {
    ApplyTicks();
    if (m_steps.empty()) {
        message = MSG{MainPlatformWindow(), WM_QUIT, 0, 0};
        return true;
    }
    Step step = m_steps.front();
    m_steps.pop_front();
    if (step.kind == StepKind::Idle)
        return false;
    message = step.message;
    if (!message.hwnd)
        message.hwnd = MainPlatformWindow();
    return true;
}

void cScriptedMessageSource::Wait() {
    ++m_waits;
    // Drops idle turns and applies ticks up to the next message, which stays in place for the
    // following Poll.
    while (!m_steps.empty() && m_steps.front().kind != StepKind::Message) {
        if (m_steps.front().kind == StepKind::Tick)
            SetManualTickCount(m_steps.front().tick);
        m_steps.pop_front();
    }
}

/*
 * Keeps each listener's flag in step with its place in the graphics system's list, so asking twice
 * for the same state does nothing.
 */
#include "engine/render/framelistener.h"

#include "engine/render/graphicssystem.h"

FrameListener::FrameListener() : FrameListener(true) {}

FrameListener::FrameListener(bool listening) {
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    if (graphics && listening) {
        graphics->AddFrameListener(this);
        m_listening = true;
    }
}

FrameListener::~FrameListener() {
    SetListening(false);
}

void FrameListener::SetListening(bool listening) {
    if (listening == m_listening)
        return;
    if (listening) {
        if (GraphicsSystem* graphics = GraphicsSystem::Instance()) {
            graphics->AddFrameListener(this);
            // Set only when there was a system to join, so a failed attempt can be made again.
            m_listening = true;
        }
        return;
    }
    if (GraphicsSystem* graphics = GraphicsSystem::Existing())
        graphics->RemoveFrameListener(this);
    m_listening = false;
}

// FrameListener: the base of everything that wants one call per rendered frame. A listener is in the
// graphics system's list from its construction to its destruction, unless it says when it listens.
#pragma once

class FrameListener {
public:
    // Appends the listener to the list (once), creating the graphics system when needed.
    FrameListener();
    // Removes it from the list; a graphics system that is gone is not created again.
    virtual ~FrameListener();

    FrameListener(const FrameListener&) = delete;
    FrameListener& operator=(const FrameListener&) = delete;

    virtual void OnFrame() = 0;

protected:
    // Creates the graphics system when needed, as the default does, and listens only when asked.
    explicit FrameListener(bool listening);
    // Enters or leaves the list; entering creates the graphics system when needed.
    void SetListening(bool listening);
    bool IsListening() const { return m_listening; }

private:
    bool m_listening = false;
};

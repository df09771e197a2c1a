/*
 * Keeps one process-wide queue in front of the current message source. Peeking and getting pull
 * from the source just when the queue is empty, and a posted quit is appended behind whatever
 * already waits. Dispatch hands a message to its window's procedure, with resizes on a separate
 * path because their queued lParam is a packed size, not a WINDOWPOS pointer.
 */
#include "platform/window/messagequeue.h"

#include "platform/window/window_internal.h"

#include <deque>

namespace {

struct QueueState {
    std::deque<MSG> queue;
    cMessageSource* source = nullptr;
};

QueueState g_queue;

cMessageSource& Source() {
    return g_queue.source ? *g_queue.source : SdlMessageSource();
}

} // namespace

void SetMessageSource(cMessageSource* source) {
    g_queue.source = source;
    // Messages already pulled from the previous source go too, a posted quit included.
    g_queue.queue.clear();
}

bool PeekMessage(MSG& message) {
    if (g_queue.queue.empty()) {
        MSG next;
        if (!Source().Poll(next))
            return false;
        g_queue.queue.push_back(next);
    }
    // The message stays queued, so the next GetMessage returns this same one.
    message = g_queue.queue.front();
    return true;
}

bool GetMessage(MSG& message) {
    while (g_queue.queue.empty()) {
        MSG next;
        if (Source().Poll(next))
            g_queue.queue.push_back(next);
        else
            Source().Wait();
    }
    message = g_queue.queue.front();
    g_queue.queue.pop_front();
    return message.message != WM_QUIT;
}

void TranslateMessage(const MSG&) {}

LRESULT DispatchMessage(const MSG& message) {
    HWND window = message.hwnd ? message.hwnd : MainPlatformWindow();
    if (message.message == WM_WINDOWPOSCHANGING)
        return DispatchOutsideResize(window, message.lParam);
    return SendToWindow(window, message.message, message.wParam, message.lParam);
}

void WaitMessage() {
    if (g_queue.queue.empty())
        Source().Wait();
}

void PostQuitMessage(int exit_code) {
    g_queue.queue.push_back(MSG{MainPlatformWindow(), WM_QUIT, static_cast<WPARAM>(exit_code), 0});
}

// The OpenGL backend's frame pacing (d3d7_gl_pacer.h).
#include "platform/video/d3d7_gl_pacer.h"

#include <thread>

namespace d3d7::gl {

void cGlFramePacer::SwapInterval(bool vsync) {
    const int interval = vsync ? 1 : 0;
    if (interval == m_swap_interval)
        return;
    SDL_GL_SetSwapInterval(interval);
    m_swap_interval = interval;
}

// A display without a vertical blank (a virtual X server, a software context) returns from the swap at
// once; presenting on a schedule of one refresh period a frame keeps a synchronised present at the
// display's rate. The schedule advances by whole periods, so that the time a frame's own sleep overshoots
// is not added to the next; a frame that is late (or a swap that waited for the blank) starts it anew. The
// period is a little shorter than the reported rate's, so that a display a little faster than its rounded
// rate is never waited past.
void cGlFramePacer::PaceToRefresh(SDL_Window* window) {
    using clock = std::chrono::steady_clock;
    SDL_DisplayMode mode{};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    const int rate = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
                         ? mode.refresh_rate
                         : 60;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(0.995 / rate));
    const auto now = clock::now();
    const auto next = m_last_present + period;
    if (now >= next) {
        m_last_present = now;
        return;
    }
    std::this_thread::sleep_until(next);
    m_last_present = next;
}

} // namespace d3d7::gl

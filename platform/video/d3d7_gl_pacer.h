// The OpenGL backend's frame pacing: the swap interval a present asks for, and a schedule of one
// display refresh a frame where the swap does not wait for the vertical blank. Internal to the
// OpenGL backend.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>

namespace d3d7::gl {

class cGlFramePacer {
public:
    // A new context: no swap interval is known.
    void ContextCreated() { m_swap_interval = -1; }
    // Before a swap: the interval follows the request.
    void SwapInterval(bool vsync);
    // After a synchronised swap: returns at the display's rate at the most.
    void PaceToRefresh(SDL_Window* window);

private:
    int m_swap_interval = -1;
    std::chrono::steady_clock::time_point m_last_present{}; // the present the schedule stands at
};

} // namespace d3d7::gl

// The OpenGL backend's frames: clears, presents paced to the display, and reading the screen back.
#include "platform/video/d3d7_gl.h"
#include "platform/window/window.h"

#include <algorithm>
#include <thread>

namespace d3d7::gl {

// ---------------------------------------------------------------------------------------------
// Frames

void cD3D7GlBackend::Clear(const DeviceState& state, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (!m_context)
        return;
    if (!state.target->ZBuffer())
        flags &= ~(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        const std::array<float, 4> c = ColorOf(color);
        if (Update(m_shadow.clear_color, c))
            glClearColor(c[0], c[1], c[2], c[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        if (Update(m_shadow.clear_depth, static_cast<double>(z)))
            glClearDepth(z);
        if (Update(m_shadow.depth_mask, true))
            glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        if (Update(m_shadow.clear_stencil, static_cast<GLint>(stencil)))
            glClearStencil(static_cast<GLint>(stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
        glClear(bits);
}

void cD3D7GlBackend::Present(bool vsync) {
    if (!m_context)
        return;
    const int interval = vsync ? 1 : 0;
    if (interval != m_swap_interval) {
        SDL_GL_SetSwapInterval(interval);
        m_swap_interval = interval;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    if (m_direct) {
        SDL_GL_SwapWindow(m_window);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool same = width == m_target_width && height == m_target_height;
        // In full screen the picture keeps its proportions, between black bars.
        LetterboxRect area{0, 0, width, height};
        if (!same && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN)) {
            area = FitLetterbox(width, height, m_target_width, m_target_height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            m_shadow.clear_color.reset();
        }
        // GL counts rows from the bottom.
        const int top = height - area.y - area.height;
        glBlitFramebuffer(0, 0, m_target_width, m_target_height, area.x, top, area.x + area.width, top + area.height,
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(m_window);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    }
    m_last_frame_textured = m_frame_textured;
    m_frame_textured = false;
    m_last_frame_tinted = m_frame_tinted;
    m_frame_tinted = false;
    if (vsync)
        PaceToRefresh();
    // The window changed size since the target was placed: the next frame goes where it fits.
    if (m_fbo_supported && (width != m_window_width || height != m_window_height))
        EnsureTarget(m_target_width, m_target_height);
}

// A display without a vertical blank (a virtual X server, a software context) returns from the swap at
// once; presenting on a schedule of one refresh period a frame keeps a synchronised present at the
// display's rate. The schedule advances by whole periods, so that the time a frame's own sleep overshoots
// is not added to the next; a frame that is late (or a swap that waited for the blank) starts it anew. The
// period is a little shorter than the reported rate's, so that a display a little faster than its rounded
// rate is never waited past.
void cD3D7GlBackend::PaceToRefresh() {
    using clock = std::chrono::steady_clock;
    SDL_DisplayMode mode{};
    const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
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

void cD3D7GlBackend::ReadScreen(cSurface& surface) {
    if (!m_context)
        return;
    const bool front = surface.m_kind == SurfaceKind::Primary;
    int fb_width = m_target_width, fb_height = m_target_height;
    if (front)
        SDL_GL_GetDrawableSize(m_window, &fb_width, &fb_height);
    const int w = std::min(static_cast<int>(surface.m_desc.dwWidth), fb_width);
    const int h = std::min(static_cast<int>(surface.m_desc.dwHeight), fb_height);
    if (w <= 0 || h <= 0)
        return;
    // Rows in the surface's own format: X8R8G8B8, or R5G6B5 for 16-bit surfaces.
    const bool sixteen = surface.m_desc.ddpfPixelFormat.dwRGBBitCount == 16;
    const size_t row_bytes = static_cast<size_t>(w) * (sixteen ? 2 : 4);
    std::vector<uint8_t> rows(row_bytes * h);
    if (!m_direct && front)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(front ? GL_FRONT : (m_direct ? m_window_back : GL_COLOR_ATTACHMENT0));
    glReadPixels(0, fb_height - h, w, h, sixteen ? GL_RGB : GL_BGRA,
                 sixteen ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, rows.data());
    if (!m_direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glReadBuffer(m_window_back);
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(surface.m_pixels.data() + static_cast<size_t>(y) * surface.m_desc.lPitch,
                    &rows[static_cast<size_t>(h - 1 - y) * row_bytes], row_bytes);
}

} // namespace d3d7::gl

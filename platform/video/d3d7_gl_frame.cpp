// The OpenGL backend's frames: clears, presents, and reading the screen back.
#include "platform/video/d3d7_gl.h"
#include "platform/window/window.h"

#include <algorithm>

namespace d3d7::gl {

// ---------------------------------------------------------------------------------------------
// Frames

void cD3D7GlBackend::Clear(const DeviceState& state, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (!m_context)
        return;
    // For a target without a z-buffer the depth and stencil bits are dropped, so the shadow leaves
    // the depth mask as it is; if no other flag remains, nothing is cleared.
    if (!state.target->ZBuffer())
        flags &= ~(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    m_shadow.Clear(flags, color, z, stencil);
}

void cD3D7GlBackend::Present(bool vsync) {
    if (!m_context)
        return;
    m_pacer.SwapInterval(vsync);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    if (m_direct) {
        SDL_GL_SwapWindow(m_window);
    } else {
        // The blit reads the framebuffer object and writes the window. After the swap both
        // bindings return to the framebuffer object, which the next frame's draws and clears rely
        // on.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool same = width == m_target_width && height == m_target_height;
        // In full screen the picture keeps its proportions, between black bars.
        LetterboxRect area{0, 0, width, height};
        // The clear goes to GL past the shadow. Were the shadow's clear colour not forgotten, a
        // later clear to the same colour as before would skip glClearColor and come out black.
        if (!same && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN)) {
            area = FitLetterbox(width, height, m_target_width, m_target_height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            m_shadow.ForgetClearColor();
        }
        // GL counts rows from the bottom.
        const int top = height - area.y - area.height;
        glBlitFramebuffer(0, 0, m_target_width, m_target_height, area.x, top, area.x + area.width, top + area.height,
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(m_window);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    }
    // What this frame drew becomes the last frame's record, by which the next frame's first stages
    // choose their combiner and the white texel.
    m_frames.Presented();
    if (vsync)
        m_pacer.PaceToRefresh(m_window);
    // The window changed size since the target was placed: the next frame goes where it fits.
    if (m_fbo_supported && (width != m_window_width || height != m_window_height))
        EnsureTarget(m_target_width, m_target_height);
}

void cD3D7GlBackend::ReadScreen(cSurface& surface) {
    if (!m_context)
        return;
    const bool front = surface.m_kind == SurfaceKind::Primary;
    int fb_width = m_target_width, fb_height = m_target_height;
    if (front)
        SDL_GL_GetDrawableSize(m_window, &fb_width, &fb_height);
    // Only the part both sizes share is read; surface pixels beyond it keep their contents.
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
    // The read buffer belongs to the framebuffer bound for reading, so the window must be bound
    // before its front buffer is selected.
    glReadBuffer(front ? GL_FRONT : (m_direct ? m_window_back : GL_COLOR_ATTACHMENT0));
    // Reading starts where the top h rows begin: with 480 rows wanted of 600, at GL row 120.
    glReadPixels(0, fb_height - h, w, h, sixteen ? GL_RGB : GL_BGRA,
                 sixteen ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, rows.data());
    if (!m_direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glReadBuffer(m_window_back);
    }
    // GL delivers the bottom row first, so rows are copied in reverse: with h = 480, surface row 0
    // takes row 479.
    for (int y = 0; y < h; ++y)
        std::memcpy(surface.m_pixels.data() + static_cast<size_t>(y) * surface.m_desc.lPitch,
                    &rows[static_cast<size_t>(h - 1 - y) * row_bytes], row_bytes);
}

} // namespace d3d7::gl

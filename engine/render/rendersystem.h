// RenderSystem: the program's abstract drawing device. It creates and keeps the device, frames each
// picture and sets the few render states the engine uses. RenderSystem_D3D7 is its implementation.
//
// The device state below is process-wide (one device exists at a time); textures, buffers, cameras
// and lights read it.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/matrix4.h"
#include "engine/render/displaydriverinfo.h"
#include "platform/video/d3d7.h"

#include <cstdint>
#include <vector>

class VertexBuffer_D3D7;
class IndexBuffer_D3D7;

struct cClearColor {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

class RenderSystem {
public:
    RenderSystem() = default;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // 1. The default state block (the base sets the part common to every device).
    virtual void SetDefaultStates();
    // 2. Deletes the driver list.
    virtual ~RenderSystem();
    // 3. Needs reset when there is no current mode or the current mode differs from the video settings.
    virtual void CheckModeChanged();
    // 4. Bit 0 recreates the device, bit 1 rebuilds the device objects (the base keeps the flags).
    virtual void Reset(uint32_t flags);
    // 5. The lost-device test, first thing of every frame.
    virtual void TestDevice() = 0;
    // 6. Clear, then begin the scene.
    virtual void BeginFrame() = 0;
    // 7. End the scene.
    virtual void EndFrame() = 0;
    // 8. Flip in full screen, blit to the window otherwise.
    virtual void Present() = 0;
    // 9. Indexed draw from the bound buffers, lit by a material of one colour.
    virtual void DrawIndexedColored(bool strip, uint32_t base_vertex, uint32_t first_vertex, uint32_t vertex_count,
                                    uint32_t first_index, uint32_t primitive_count, const cColor& color) = 0;
    // 10. Indexed draw from the bound buffers with the vertex colours.
    virtual void DrawIndexed(bool strip, uint32_t base_vertex, uint32_t first_vertex, uint32_t vertex_count,
                             uint32_t first_index, uint32_t primitive_count) = 0;
    // 11.
    virtual void SetWorldMatrix(const cMatrix4& matrix) = 0;
    // 12. Ambient light colour (RGBA).
    virtual void SetAmbient(const cColor& color) = 0;
    // 13. Blend factors by the engine's codes (GetBlendD3D).
    virtual void SetBlend(uint32_t source, uint32_t destination) = 0;
    // 14.
    virtual void SetMaxAnisotropy(uint32_t stage, uint32_t value) = 0;
    // 15. 0 point, 1 linear, 2 mip-mapped (anisotropic when "render_texture_anisotropy" is above 1).
    virtual void SetFilter(uint32_t stage, uint32_t mode) = 0;
    // 16.
    virtual void SetTextureTransform(uint32_t stage, const cMatrix4& matrix) = 0;
    // 17. 1 clockwise, 2 counter-clockwise, anything else none.
    virtual void SetCullMode(uint32_t mode) = 0;
    // 18, 19. Wrap or clamp.
    virtual void SetAddressU(uint32_t stage, bool wrap) = 0;
    virtual void SetAddressV(uint32_t stage, bool wrap) = 0;
    // 20 to 24.
    virtual void SetAlphaBlend(bool on) = 0;
    virtual void SetLighting(bool on) = 0;
    virtual void SetNormalizeNormals(bool on) = 0;
    virtual void SetZEnable(bool on) = 0;
    virtual void SetZWrite(bool on) = 0;
    // 25. Only stages below the device's texture count.
    virtual void UnbindTexture(int stage) = 0;

    std::vector<DisplayDriverInfo*> m_drivers; // owned, in enumeration order
    DisplayDriverInfo* m_current_driver = nullptr;
    uint32_t d3d_clear_flags = 3; // bit 0 colour, bit 1 depth, bit 2 stencil
    cClearColor clear_color;
    bool m_needs_reset = false;
    bool m_needs_restore = false;
    bool m_device_ready = true;
    // While set, draws set every state they set otherwise but draw nothing, and shaders bind no texture:
    // the states of draws that a later one hides, kept for the draws after them.
    bool m_states_only = false;
};

// A colour as D3DCOLOR: each channel, held to 0..1, x 255 truncated toward zero.
uint32_t PackColorTruncated(const cColor& color);

// The objects of the current device; null before creation and after release.
extern IDirectDraw7* m_directdraw;
extern IDirect3D7* m_d3d;
extern IDirect3DDevice7* m_device;
// A copy of the chosen device's description, made at the end of every device creation.
extern D3DDEVICEDESC7 DeviceCaps;
// Set by the buffers' Bind operations, read by the two draws.
extern VertexBuffer_D3D7* g_bound_vertex_buffer;
extern IndexBuffer_D3D7* g_bound_index_buffer;

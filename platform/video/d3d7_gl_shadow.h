// The OpenGL backend's state shadow: a copy of the fixed-function state as the backend last set it,
// through which every state reaches GL, so that a draw issues only what changed since the one before.
// It converts Direct3D's states on the way (depth 0..1, the viewport's origin at the top, row-vector
// matrices, the texture-transform translation row, BGRA colours). Internal to the OpenGL backend.
#pragma once

#include "platform/video/d3d7_internal.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

#include <array>
#include <cstring>
#include <optional>

namespace d3d7::gl {

constexpr int MAX_LIGHTS = 8;

inline std::array<float, 4> ColorOf(D3DCOLOR color) {
    return {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
            ((color >> 24) & 0xFF) / 255.0f};
}

inline std::array<float, 4> ColorOf(const D3DCOLORVALUE& c) {
    return {c.r, c.g, c.b, c.a};
}

// Whether lighting takes the material's diffuse colour from the vertices.
bool TracksVertexColor(const DWORD* rs, DWORD fvf);

// What a texture unit's environment combines.
struct Combine {
    GLint rgb = 0;
    GLint rgb_source0 = 0;
    GLint rgb_source1 = 0;
    GLint alpha = 0;
    GLint alpha_source0 = 0;
    GLint alpha_source1 = 0;
    bool operator==(const Combine&) const = default;
};

// Where each part of a vertex of a format lies.
struct VertexLayout {
    GLsizei stride = 12;
    size_t normal = 0;
    size_t diffuse = 0;
    size_t tex = 0;
    DWORD tex_sets = 0;
};

class cGlStateShadow {
public:
    // GL's state may differ from what was last sent: everything goes again.
    void Forget();
    // The clear colour was changed behind the shadow.
    void ForgetClearColor() { m_known.clear_color.reset(); }
    // GL unbinds a deleted texture, and its name may come back for the next one.
    void TextureDeleted(GLuint name);

    void SelectUnit(int unit);
    void SelectClientUnit(int unit);
    void SelectMatrix(GLenum mode);
    void BindTexture(int unit, GLuint texture);

    // Clears with Direct3D's flags (D3DCLEAR_*); depth clears write depth.
    void Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    // Direct3D counts the viewport's y from the top of the target, GL from the bottom.
    void Viewport(const D3DVIEWPORT7& viewport, int target_height);
    // The projection, view and world matrices, and the lights when they or the view changed.
    void Transforms(const DeviceState& state, bool lights_changed);
    // lit_color: the colour of a lit draw that is the same at every vertex, drawn unlit;
    // material_changed: the material may differ from the one sent.
    void RenderStates(const DeviceState& state, DWORD fvf, const std::optional<std::array<float, 4>>& lit_color,
                      bool material_changed);
    // How many vertices further on than the arrays point the draw's vertices lie, when they can be
    // drawn from the same arrays (base then points at the arrays' vertices); 0 otherwise.
    DWORD AnchorVertices(DWORD fvf, const VertexLayout& layout, const uint8_t*& base, DWORD vertex_count,
                         bool base_vertex) const;
    void Arrays(DWORD fvf, const VertexLayout& layout, const uint8_t* base,
                const std::optional<std::array<float, 4>>& lit_color);
    // What a draw from the arrays leaves undefined; true when that includes the material.
    bool Drawn();

    // A texture unit: its texturing, its coordinates, its combiner and its texture matrix.
    void EnableUnit(int unit, bool on);
    void DisableCoords(int unit);
    void Coords(int unit, const uint8_t* pointer, GLsizei stride);
    void SetCombine(int unit, const Combine& wanted);
    void TextureMatrix(int unit, const DWORD* ts, const D3DMATRIX& matrix);

private:
    // A plain struct compared byte for byte: equal bytes are equal values, anything else is sent again.
    template <class T> struct Bytes {
        T value;
        bool operator==(const Bytes& other) const { return std::memcmp(&value, &other.value, sizeof(T)) == 0; }
    };
    struct ClientArray {
        std::optional<bool> enabled;
        const void* pointer = nullptr;
        GLsizei stride = -1;
    };
    struct UnitShadow {
        std::optional<GLuint> texture;
        std::optional<bool> enabled;
        std::optional<Combine> combine;
        std::optional<Bytes<D3DMATRIX>> matrix;
        ClientArray coords;
    };
    struct LightShadow {
        std::optional<bool> enabled;
        std::optional<Bytes<D3DLIGHT7>> light;
    };
    // The GL state as this backend last set it; empty means not known.
    struct Shadow {
        std::optional<int> active_unit;
        std::optional<int> client_unit;
        std::optional<GLenum> matrix_mode;
        std::optional<std::array<GLint, 4>> viewport;
        std::optional<std::array<float, 2>> depth_range;
        std::optional<Bytes<D3DMATRIX>> projection;
        std::optional<Bytes<D3DMATRIX>> view;
        std::optional<Bytes<D3DMATRIX>> world;
        LightShadow lights[MAX_LIGHTS];
        std::optional<bool> lighting, blend, depth_test, cull, normalize, color_material;
        std::optional<std::array<GLenum, 2>> blend_func;
        std::optional<bool> depth_mask;
        std::optional<GLenum> front_face;
        std::optional<std::array<float, 4>> ambient;
        std::optional<Bytes<D3DMATERIAL7>> material;
        ClientArray vertices, normals, colors;
        std::optional<DWORD> array_format; // the vertex format the arrays point into
        // The current normal (0, 0, 1) and colour the draws without those arrays use.
        bool default_normal = false;
        std::optional<std::array<float, 4>> current_color;
        std::optional<std::array<float, 4>> clear_color;
        std::optional<double> clear_depth;
        std::optional<GLint> clear_stencil;
        UnitShadow units[D3D7_MAX_STAGES];
    };

    void Lights(const DeviceState& state, bool view_changed);
    void Switch(std::optional<bool>& known, GLenum cap, bool on);
    void SetClientArray(ClientArray& known, GLenum array, bool on);

    Shadow m_known;
};

} // namespace d3d7::gl

// VideoSettings: the process-wide video and render settings. The defaults are constant-initialised
// before the entry function runs; GraphicsSystem binds 16 of the fields to configuration keys, so
// saved values replace the defaults and the bound values are written back.
#pragma once

class cConfig;

// The largest width or height of a screen surface the device creates.
constexpr int VIDEO_MAX_SIZE = 16384;

struct VideoSettings {
    int width = 1024;                // "x_size"
    int height = 768;                // "m_video_mode.y_size"
    int depth = 32;                  // "m_video_mode.bpp"
    int desktop_width = 0;           // measured
    int desktop_height = 0;          // measured
    int desktop_depth = 0;           // measured
    bool wide_desktop = false;       // measured: width / height > 1.4
    bool fullscreen = true;          // "video_fullscreen"
    bool vsync = true;               // "video_vsync"
    float brightness = 1.0f;         // "video_brightness"
    float contrast = 1.0f;           // "video_contrast"
    float gamma = 1.0f;              // "video_gamma"
    bool use_mip_mapping = true;     // "render_use_mip_mapping"
    bool show_octree_nodes = false;  // "render_show_octree_nodes"
    bool show_faces_edges = false;   // "render_show_faces_edges"
    bool show_faces_normals = false; // "render_show_faces_normals"
    bool show_mip_maps = false;      // "render_show_mip_maps"
    int texture_anisotropy = 1;      // "render_texture_anisotropy"
    bool invert_mouse = false;       // "controls_invert_mouse"
    int screenshot_format = 0;       // "screen_capture_take_screenshot_format"

    // Binds the 16 configured fields to their keys, in the order above.
    void Bind(cConfig& config);
    // Sizes outside what the device can create (1 to VIDEO_MAX_SIZE) fall back to the defaults, with a
    // warning entry: a bad saved value must not stop the device at every start.
    void CheckSizes();
    // Measures the desktop: size, depth and whether it is wide.
    void MeasureDesktop(int width, int height, int depth);
};

extern VideoSettings g_video_settings;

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
    int min_width = 1;               // the smallest size accepted: the program's own (its window must be usable)
    int min_height = 1;
    bool size_refused = false; // the configured size was refused (refused_width x refused_height)
    int refused_width = 0;
    int refused_height = 0;

    // Binds the 16 configured fields to their keys, in the order above.
    void Bind(cConfig& config);
    // A configured size below min_width x min_height (too small to play) or larger than the device
    // creates (VIDEO_MAX_SIZE) is refused: the defaults take its place, so that a bad saved value
    // does not spoil every start. The entry comes once the size used is known (SizeUsed).
    void CheckSizes();
    // A window of the size (no display mode used) must fit on the desktop: a larger one is refused, and the
    // defaults take its place, or the desktop's size where the defaults do not fit either.
    void FitWindow(int desktop_width, int desktop_height);
    // The device is made at that size: a refused size is named in a warning entry with it, and the size
    // used replaces it, so that the configuration is written back with it.
    void SizeUsed(int used_width, int used_height);
    // Measures the desktop: size, depth and whether it is wide.
    void MeasureDesktop(int width, int height, int depth);
};

extern VideoSettings g_video_settings;

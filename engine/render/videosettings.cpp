#include "engine/render/videosettings.h"

#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"

constinit VideoSettings g_video_settings;

void VideoSettings::Bind(cConfig& config) {
    config.BindIntKey("x_size", &width);
    config.BindIntKey("m_video_mode.y_size", &height);
    config.BindIntKey("m_video_mode.bpp", &depth);
    config.BindBoolKey("video_fullscreen", &fullscreen);
    config.BindBoolKey("video_vsync", &vsync);
    config.BindFloatKey("video_brightness", &brightness);
    config.BindFloatKey("video_contrast", &contrast);
    config.BindFloatKey("video_gamma", &gamma);
    config.BindBoolKey("render_use_mip_mapping", &use_mip_mapping);
    config.BindBoolKey("render_show_octree_nodes", &show_octree_nodes);
    config.BindBoolKey("render_show_faces_edges", &show_faces_edges);
    config.BindBoolKey("render_show_faces_normals", &show_faces_normals);
    config.BindBoolKey("render_show_mip_maps", &show_mip_maps);
    config.BindIntKey("render_texture_anisotropy", &texture_anisotropy);
    config.BindBoolKey("controls_invert_mouse", &invert_mouse);
    config.BindIntKey("screen_capture_take_screenshot_format", &screenshot_format);
}

void VideoSettings::CheckSizes() {
    const auto fits = [](int size) { return size >= 1 && size <= VIDEO_MAX_SIZE; };
    if (fits(width) && fits(height))
        return;
    const VideoSettings defaults;
    QV_LOG_WARNING("Video size %ix%i cannot be created: using %ix%i", width, height, defaults.width, defaults.height);
    width = defaults.width;
    height = defaults.height;
}

void VideoSettings::MeasureDesktop(int w, int h, int bits) {
    desktop_width = w;
    desktop_height = h;
    desktop_depth = bits;
    wide_desktop = h > 0 && static_cast<double>(w) / static_cast<double>(h) > 1.4;
}

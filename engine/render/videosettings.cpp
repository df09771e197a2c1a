/*
 * Binds the settings to their configuration keys and replaces sizes that cannot be used.
 * CheckSizes and FitWindow put a usable size in place and remember the refused one; SizeUsed then
 * reports it once with the size the device really got.
 */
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
    if (width >= min_width && height >= min_height && width <= VIDEO_MAX_SIZE && height <= VIDEO_MAX_SIZE)
        return;
    // A fresh object carries the member initialisers, so the fallback is 1024 x 768 whatever was
    // bound or loaded.
    const VideoSettings defaults;
    size_refused = true;
    refused_width = width;
    refused_height = height;
    width = defaults.width;
    height = defaults.height;
}

void VideoSettings::FitWindow(int desktop_width, int desktop_height) {
    // An unmeasured desktop, with a size of 0, leaves the settings alone.
    if (desktop_width <= 0 || desktop_height <= 0 || (width <= desktop_width && height <= desktop_height))
        return;
    // A size refused earlier by CheckSizes is kept, so the warning names the configured size and
    // not the default that replaced it.
    if (!size_refused) {
        size_refused = true;
        refused_width = width;
        refused_height = height;
    }
    const VideoSettings defaults;
    // Both defaults must fit, or neither is used: on a 1280 x 720 desktop 768 is too high, so the
    // window becomes 1280 x 720.
    const bool defaults_fit = defaults.width <= desktop_width && defaults.height <= desktop_height;
    width = defaults_fit ? defaults.width : desktop_width;
    height = defaults_fit ? defaults.height : desktop_height;
}

void VideoSettings::SizeUsed(int used_width, int used_height) {
    if (!size_refused)
        return;
    QV_LOG_WARNING("Video size %ix%i cannot be shown: using %ix%i", refused_width, refused_height, used_width,
                   used_height);
    size_refused = false;
    width = used_width;
    height = used_height;
}

void VideoSettings::MeasureDesktop(int w, int h, int bits) {
    desktop_width = w;
    desktop_height = h;
    desktop_depth = bits;
    // 1920 x 1080 gives 1.78 and is wide; 1024 x 768 gives 1.33 and is not. The test of h prevents
    // a division by zero.
    wide_desktop = h > 0 && static_cast<double>(w) / static_cast<double>(h) > 1.4;
}

// Test helper: the state a test on the device starts from and leaves behind (the singleton list, the
// logger, the device control and the video settings), and the window's size, set either directly or
// through the configuration the application reads.
#pragma once

#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/singleton.h"
#include "engine/render/videosettings.h"
#include "platform/video/d3d7_control.h"

#include <string>

// Fresh singleton list, a logger, the device control and video settings at their defaults.
inline void StartDeviceTest() {
    InitSingletonList();
    cLogger::Instance();
    D3D7ResetControl();
    g_video_settings = VideoSettings{};
}

// A window of width x height, set in the video settings, with the desktop measured.
inline void SetWindowedVideo(int width, int height) {
    g_video_settings.fullscreen = false;
    g_video_settings.width = width;
    g_video_settings.height = height;
    const DesktopDisplay desktop = GetDesktopDisplay();
    g_video_settings.MeasureDesktop(desktop.width, desktop.height, desktop.bits_per_pixel);
}

// A window of width x height, set in the configuration the application reads when it starts.
inline void ConfigureWindowedVideo(int width, int height) {
    cConfig* config = cConfig::Instance();
    config->Set("video_fullscreen", "false");
    config->Set("x_size", std::to_string(width));
    config->Set("m_video_mode.y_size", std::to_string(height));
}

// The device control and video settings back at their defaults, once the singletons are gone.
inline void ResetDeviceState() {
    D3D7ResetControl();
    g_video_settings = VideoSettings{};
}

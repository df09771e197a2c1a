// Benchmark helper: the program's services on SDL's offscreen GL device in a window of the given size,
// with the user folders in a folder of their own under the system's temporary folder; and a run's
// environment kept away from the user's folders.
#pragma once

#include "engine/core/log/config.h"
#include "engine/core/singleton.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/rendersystem.h"
#include "gui/sources/application.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Headless and silent, and no benchmark run touches the user's folders: home and the user folders in a
// new folder of their own under the system's temporary folder.
inline void IsolateEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string home = (std::filesystem::temp_directory_path() / "qvbench.XXXXXX").string();
    if (mkdtemp(home.data())) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        setenv("XDG_CACHE_HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    }
}

// The graphics system with a black clear colour, or null when no device could be made.
inline GraphicsSystem* StartBenchServices(const char* folder, const char* name, const char* title, int width,
                                          int height) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    InitSingletonList();
    cConfig* config = cConfig::Instance();
    config->Set("video_fullscreen", "false");
    // A synchronised present waits for the display's refresh: a frame is measured without it.
    config->Set("video_vsync", "false");
    config->Set("x_size", std::to_string(width));
    config->Set("m_video_mode.y_size", std::to_string(height));
    if (!cApplication::Instance()->Init(name, title, cApplicationParams{}))
        return nullptr;
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    if (!graphics->m_render_system)
        return nullptr;
    graphics->m_render_system->clear_color = {0, 0, 0, 1};
    return graphics;
}

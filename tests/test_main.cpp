// Test entry: every test process gets its own home and XDG folders, so no test touches the real user
// folder and parallel tests do not share a single-instance lock or a configuration file.
#include "platform/video/d3d7_recording.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string MakeTestHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtest.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

void SetDefault(const char* name, const char* value) {
    setenv(name, value, 0);
}

// SDL unloads Mesa's EGL module (with its software driver) and libdbus at shutdown, before the leak check
// runs: what they keep for the process's lifetime then shows as leaks without a module name, which no
// suppression can match. Loaded here and never unloaded, they keep their memory reachable and their names.
void KeepSystemLibrariesLoaded() {
#ifdef QV_UNDER_SANITIZER
    for (const char* library : {"libEGL_mesa.so.0", "libdbus-1.so.3", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
#endif
}

} // namespace

int main(int argc, char** argv) {
    D3D7RegisterRecordingBackend();
    const std::string home = MakeTestHome();
    if (!home.empty()) {
        for (const char* sub : {"data", "config", "run", "cache"})
            std::filesystem::create_directories(home + "/" + sub);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        setenv("QV_TEST_HOME", home.c_str(), 1);
    }
    SetDefault("SDL_VIDEODRIVER", "offscreen");
    SetDefault("SDL_AUDIODRIVER", "dummy");
    KeepSystemLibrariesLoaded();

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    // A failed test keeps its home, with the screenshots and logs that the failure names.
    if (!home.empty() && (result != 0 || std::getenv("QV_KEEP_TEST_HOME"))) {
        std::printf("test home kept: %s\n", home.c_str());
    } else if (!home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}

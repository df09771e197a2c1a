// Loads arbitrary bytes as the configuration file, binds the program's keys as the services do, saves,
// loads the saved file in a second run and binds again: every bound key must read the same in both runs
// and the second save must write the same file. The user folder is a temporary folder of its own.
// Run with -close_fd_mask=2 to silence the log's messages.
#include "engine/core/log/config.h"
#include "engine/core/singleton.h"
#include "engine/render/videosettings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::filesystem::path g_config_file;

void Fail(const char* what) {
    std::fprintf(stderr, "configuration: %s\n", what);
    std::abort();
}

std::string ReadFile() {
    std::ifstream in(g_config_file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One run of the program's configuration steps: start-up values, the file, the services' keys (the
// graphics system's sixteen with its size check, then the two volumes); the bound texts, then Save.
struct Run {
    VideoSettings video;
    float music_volume = 1.0f;
    float sound_volume = 1.0f;
    std::vector<std::string> texts;
    bool saved = false;

    Run() {
        InitSingletonList();
        cConfig* config = cConfig::Instance();
        config->Set("short_name", "qvlmar");
        config->Set("application_name", "Quorvel: Velmarch");
        config->Set("application_version", "1.00");
        config->Load();
        video.Bind(*config);
        video.CheckSizes();
        config->BindFloatKey("music_volume", &music_volume);
        config->BindFloatKey("sound_volume", &sound_volume);
        for (const std::string& key : config->m_persisted_keys)
            texts.push_back(config->Get(key));
        saved = config->Save();
        DestroyAllSingletons();
    }
};

void CheckValues(const Run& run) {
    const VideoSettings& v = run.video;
    if (v.width < 1 || v.width > VIDEO_MAX_SIZE || v.height < 1 || v.height > VIDEO_MAX_SIZE)
        Fail("a window size the device cannot create");
    for (float f : {v.brightness, v.contrast, v.gamma, run.music_volume, run.sound_volume})
        if (!std::isfinite(f))
            Fail("a float key that is not finite");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Never the user's own folder.
    std::string folder = (std::filesystem::temp_directory_path() / "config_fuzz.XXXXXX").string();
    if (!mkdtemp(folder.data()))
        std::abort();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    g_config_file = std::filesystem::path(folder) / "Larkmoth games" / "qvlmar" / "qvlmar.xml";
    std::filesystem::create_directories(g_config_file.parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_config_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const Run first;
    CheckValues(first);
    if (!first.saved)
        Fail("the save failed");
    const std::string written = ReadFile();

    const Run second;
    CheckValues(second);
    if (second.texts != first.texts)
        Fail("a saved key reads back differently");
    if (ReadFile() != written)
        Fail("the second save wrote a different file");
    return 0;
}

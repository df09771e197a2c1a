// The study's level load and the memory the program holds in it, each turn in a new process, beside a bare
// SDL + OpenGL process that decodes the same pictures and holds the same textures.
// Ours: the sample game's services and game flow started as the program starts them, with a player, then,
// timed, what "New game" does once its fade has covered the screen: the game screen with its panel, the
// study's location (scene, script, mini-games and their pictures), frames until the study is entered,
// the last one finished. The process's resident memory is read once that frame is done.
// The baseline: a window and context of its own, then, timed, every texture the study holds afterwards
// (the texture cache's and those of the texture resources still loaded): its pictures read and decoded
// once, the opacity picture put into the alpha, converted to texels of the texture's size, uploaded, mip
// levels where ours has them made as ours makes them on that device (a software rasteriser: halved on
// the CPU and uploaded level by level; otherwise by the device), and the decoded pictures let go. Its resident memory
// is read at the end. Both sides decode with the same codecs, so the decode itself is not what is compared. Prints the
// median load time of each side, the resident memory of each and their ratio, and the texels the textures hold. Runs
// headless through SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench_sample.h"
#include "engine/core/files/memorystream.h"
#include "engine/texture/image.h"
#include "engine/texture/imagecodecregistry.h"
#include "engine/texture/texturemanager.h"
#include "engine/texture/textureresource.h"
#include "game/Sources/flow/gameflow.h"
#include "game/Sources/flow/gamelogic.h"
#include "game/Sources/location/location.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/menus/fadewindow.h"
#include "gui/include/guicursor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench_sample;
using Clock = std::chrono::steady_clock;

const bool g_environment = [] {
    IsolateEnvironment();
    return true;
}();

// A child ends: the home of its own that IsolateEnvironment made goes with it.
[[noreturn]] void EndChild() {
    std::fflush(stdout);
    if (const char* home = std::getenv("HOME"); home && std::strstr(home, "qvbench."))
        std::filesystem::remove_all(home);
    _exit(0);
}

// The resident set of this process in bytes.
uint64_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// One texture the study holds: its pictures' files (the opacity one may be empty), its size and whether
// it has mip levels.
struct HeldTexture {
    std::string diffuse, opacity;
    uint32_t width = 0, height = 0;
    bool mipmapped = false;
};

uint64_t TexelBytes(const HeldTexture& texture) {
    uint64_t bytes = 0;
    for (uint32_t w = texture.width, h = texture.height;; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
        bytes += uint64_t{w} * h * 4;
        if (!texture.mipmapped || (w == 1 && h == 1))
            break;
    }
    return bytes;
}

std::string FileOf(const std::string& picture) {
    const cResourceMap& textures = TextureResource::Registry();
    const auto found = textures.find(picture);
    if (found == textures.end())
        return std::string();
    std::string path = found->second->m_source.m_path;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The textures with a surface that the cache and the loaded texture resources hold now.
std::vector<HeldTexture> HeldTextures() {
    std::vector<HeldTexture> held;
    auto add = [&held](const Texture2D* texture, const std::string& diffuse, const std::string& opacity) {
        const auto* d3d = dynamic_cast<const Texture2D_D3D7*>(texture);
        if (!d3d || !d3d->m_pSurface)
            return;
        held.push_back(HeldTexture{FileOf(diffuse), opacity.empty() ? std::string() : FileOf(opacity),
                                   d3d->m_surface_width, d3d->m_surface_height, d3d->m_mipmapped != 0});
    };
    // Keys are "mm_" or "0_", then each name as its length, ":" and the name, with "_" between them.
    for (const auto& [key, entry] : TextureManager::Instance()->m_entries) {
        if (!entry || !entry->m_texture)
            continue;
        size_t at = key.find('_') + 1;
        auto name = [&key, &at] {
            const size_t colon = key.find(':', at);
            const size_t length = std::stoul(key.substr(at, colon - at));
            std::string text = key.substr(colon + 1, length);
            at = colon + 1 + length + 1;
            return text;
        };
        const std::string diffuse = name();
        const std::string opacity = name();
        add(entry->m_texture.Get(), diffuse, opacity);
    }
    for (const auto& [name, resource] : TextureResource::Registry()) {
        const auto* texture = static_cast<const TextureResource*>(resource);
        if (texture->GetCount() > 0 && texture->m_entry && texture->m_entry->m_texture)
            add(texture->m_entry->m_texture.Get(), name, "");
    }
    return held;
}

// One frame of the program: its update and render passes, the frame's time fixed.
void ProgramFrame(Engine& engine) {
    cTimerManager::Instance()->m_frame_time = 0.02f;
    engine.gui->Update();
    GameFlow::Instance()->Update(0.02f);
    RenderPasses(engine, true);
}

// In a child: the program up to its menu with a player, its first frames drawn and finished.
GameFlow* AtTheMenuWithAPlayer(Engine& engine) {
    if (!StartSampleGame(engine, QV_BIN_DIR, "qvlevelbench", "level bench"))
        _exit(2);
    LocationResource::RegisterType();
    GameFlow* game = GameFlow::CreateInstance();
    ProfileList* profiles = ProfileSystem::Instance()->GetProfileList();
    if (!profiles || !profiles->AddProfile(u"Player") || !profiles->SetCurrentProfile(u"Player"))
        _exit(3);
    for (int i = 0; i < 3; ++i)
        ProgramFrame(engine);
    glFinish();
    return game;
}

// Ours, in a child: the program up to its menu with a player, then, timed, the game started as the
// menu's "New game" starts it once its fade has covered the screen, frames until the study is entered,
// and that frame finished. Writes the textures held to list_path and prints seconds, resident bytes
// and the number of textures.
[[noreturn]] void OursChild(const std::string& list_path) {
    static Engine engine;
    GameFlow* game = AtTheMenuWithAPlayer(engine);

    const Clock::time_point start = Clock::now();
    game->StartGameLogic(0);
    for (int i = 0; i < 100; ++i) {
        ProgramFrame(engine);
        const GameLogic* logic = game->m_game_logic.get();
        if (logic && logic->m_location && logic->m_state != GameLogic::STATE_LOAD &&
            logic->m_state != GameLogic::STATE_ENTER)
            break;
    }
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t resident = ResidentBytes();
    if (!game->m_game_logic || !game->m_game_logic->m_location)
        _exit(4);

    const std::vector<HeldTexture> held = HeldTextures();
    std::ofstream list(list_path, std::ios::trunc);
    for (const HeldTexture& texture : held)
        list << texture.diffuse << '\n'
             << texture.opacity << '\n'
             << texture.width << ' ' << texture.height << ' ' << texture.mipmapped << '\n';
    list.close();
    std::printf("%.6f %llu %zu\n", seconds, static_cast<unsigned long long>(resident), held.size());
    EndChild();
}

// A frame as the program runs it: the timers read the clock, then the update and render passes.
void ClockedFrame(Engine& engine) {
    cTimerManager::Instance()->Update();
    engine.gui->Update();
    GameFlow::Instance()->Update(cTimerManager::Instance()->m_frame_time);
    RenderPasses(engine, true);
}

// The click on "New game", in a child: the program up to its menu with a player, then, timed from the
// click, frames on the clock until the study is entered. The program's own order builds the study while
// the cover still darkens; the old order (what the menu's "New game" did before) waits for the cover and
// then builds it. Prints seconds from the click to the end of the frame that built the location, and to
// the end of the one that entered it.
[[noreturn]] void ClickChild(bool old_order) {
    static Engine engine;
    GameFlow* game = AtTheMenuWithAPlayer(engine);
    cTimerManager::Instance()->Update();

    const Clock::time_point click = Clock::now();
    if (old_order) {
        auto* fade = new FadeWindow(cDelegatePtr(new cMethodDelegate<GameFlow>(game, &GameFlow::StartGameLogic)),
                                    "loading", "gui\\windows\\fade");
        fade->Show();
        if (engine.gui->m_cursor)
            engine.gui->m_cursor->SetCursor("clock");
        if (GamePanel* panel = GamePanel::Instance())
            panel->LoadFromProfile();
    } else {
        game->OnNewGame(0);
    }
    double loaded = 0;
    for (int i = 0; i < 2000; ++i) {
        ClockedFrame(engine);
        const GameLogic* logic = game->m_game_logic.get();
        if (loaded == 0 && logic && logic->m_location)
            loaded = std::chrono::duration<double>(Clock::now() - click).count();
        if (logic && logic->m_location && game->m_state == logic && logic->m_state != GameLogic::STATE_LOAD &&
            logic->m_state != GameLogic::STATE_ENTER)
            break;
    }
    glFinish();
    const double entered = std::chrono::duration<double>(Clock::now() - click).count();
    if (loaded == 0)
        _exit(4);
    std::printf("%.6f %.6f\n", loaded, entered);
    EndChild();
}

// The picture in a file, decoded; empty when it cannot be.
Image Decode(const std::string& path) {
    Image image;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return image;
    std::vector<char> bytes;
    char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    ImageCodecRegistry::Instance()->Load(stream, image);
    return image;
}

// A driver that rasterises on the CPU, where the program halves its mip levels itself.
bool SoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

// The mip levels below the bound level 0 of texels: each the 2 x 2 average of the one above, uploaded.
void UploadHalvedLevels(std::vector<uint32_t> texels, uint32_t width, uint32_t height, GLenum internal) {
    std::vector<uint32_t> next;
    for (GLint level = 1; width > 1 || height > 1; ++level) {
        const uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
        next.assign(static_cast<size_t>(w) * h, 0);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t x1 = std::min(2 * x + 1, width - 1), y1 = std::min(2 * y + 1, height - 1);
                const uint32_t a = texels[static_cast<size_t>(2 * y) * width + 2 * x];
                const uint32_t b = texels[static_cast<size_t>(2 * y) * width + x1];
                const uint32_t c = texels[static_cast<size_t>(y1) * width + 2 * x];
                const uint32_t d = texels[static_cast<size_t>(y1) * width + x1];
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    out |=
                        (((a >> shift & 0xFF) + (b >> shift & 0xFF) + (c >> shift & 0xFF) + (d >> shift & 0xFF) + 2) / 4
                         << shift);
                next[static_cast<size_t>(y) * w + x] = out;
            }
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), static_cast<GLsizei>(w),
                     static_cast<GLsizei>(h), 0, GL_BGRA, GL_UNSIGNED_BYTE, next.data());
        texels.swap(next);
        width = w;
        height = h;
    }
}

// The baseline, in a child: the same textures decoded, uploaded and held by a bare loop.
[[noreturn]] void BaseChild(const std::string& list_path) {
    std::vector<HeldTexture> held;
    {
        std::ifstream list(list_path);
        HeldTexture texture;
        while (std::getline(list, texture.diffuse) && std::getline(list, texture.opacity)) {
            std::string sizes;
            std::getline(list, sizes);
            std::istringstream in(sizes);
            in >> texture.width >> texture.height >> texture.mipmapped;
            held.push_back(texture);
        }
    }
    InitSingletonList();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        _exit(2);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        _exit(3);
    SDL_GL_MakeCurrent(window, context);

    const bool halve_on_cpu = SoftwareRenderer();
    const Clock::time_point start = Clock::now();
    std::vector<GLuint> names(held.size());
    glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    std::vector<uint32_t> texels;
    for (size_t i = 0; i < held.size(); ++i) {
        const HeldTexture& texture = held[i];
        const Image diffuse = Decode(texture.diffuse);
        const Image opacity = texture.opacity.empty() ? Image() : Decode(texture.opacity);
        const bool alpha = diffuse.m_depth == 32 || !opacity.IsEmpty();
        texels.assign(static_cast<size_t>(texture.width) * texture.height, 0xFFFFFFFFu);
        if (diffuse.m_width == texture.width && diffuse.m_height == texture.height) {
            const uint32_t bytes = diffuse.BytesPerPixel();
            const bool merge = opacity.m_width == texture.width && opacity.m_height == texture.height;
            for (uint32_t y = 0; y < texture.height; ++y) {
                const uint8_t* in = diffuse.Row(y);
                const uint8_t* a = merge ? opacity.Row(y) : nullptr;
                uint32_t* out = &texels[static_cast<size_t>(y) * texture.width];
                for (uint32_t x = 0; x < texture.width; ++x, in += bytes) {
                    const uint32_t grey = in[0];
                    const uint32_t r = in[0], g = bytes >= 3 ? in[1] : grey, b = bytes >= 3 ? in[2] : grey;
                    const uint32_t alpha_value = a ? a[x * opacity.BytesPerPixel()] : bytes == 4 ? in[3] : 255;
                    out[x] = alpha_value << 24 | r << 16 | g << 8 | b;
                }
            }
        }
        glBindTexture(GL_TEXTURE_2D, names[i]);
        const GLenum internal = alpha ? GL_RGBA8 : GL_RGB8;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), static_cast<GLsizei>(texture.width),
                     static_cast<GLsizei>(texture.height), 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        if (texture.mipmapped && halve_on_cpu)
            UploadHalvedLevels(texels, texture.width, texture.height, internal);
        else if (texture.mipmapped)
            glGenerateMipmap(GL_TEXTURE_2D);
    }
    texels = std::vector<uint32_t>();
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.6f %llu %zu\n", seconds, static_cast<unsigned long long>(ResidentBytes()), held.size());
    EndChild();
}

// In a child started by the benchmark, QV_LEVEL_CHILD is "ours <list> <out>" or "base <list> <out>": the
// side runs once and writes its figures to <out>. The child runs inside the benchmark, after the
// program's static set-up.
void RunChildSide() {
    const char* request = std::getenv("QV_LEVEL_CHILD");
    if (!request)
        return;
    std::istringstream words(request);
    std::string side, list_path, out_path;
    words >> side >> list_path >> out_path;
    if (!std::freopen(out_path.c_str(), "w", stdout))
        _exit(1);
    if (side == "ours")
        OursChild(list_path);
    if (side == "click" || side == "click_old")
        ClickChild(side == "click_old");
    BaseChild(list_path);
}

struct Turn {
    double seconds = 0;
    double resident = 0;
    size_t textures = 0;
};

Turn RunChild(bool ours, const std::string& list_path) {
    static const std::string program = [] {
        char path[4096] = {};
        return readlink("/proc/self/exe", path, sizeof path - 1) > 0 ? std::string(path) : std::string();
    }();
    const std::string out_path = list_path + ".out";
    const std::string command = "QV_LEVEL_CHILD='" + std::string(ours ? "ours " : "base ") + list_path + " " +
                                out_path + "' '" + program + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "the %s side failed: %s\n", ours ? "engine's" : "bare", command.c_str());
        std::abort();
    }
    FILE* child = std::fopen(out_path.c_str(), "r");
    Turn turn;
    unsigned long long resident = 0;
    if (!child || std::fscanf(child, "%lf %llu %zu", &turn.seconds, &resident, &turn.textures) != 3)
        std::abort();
    std::fclose(child);
    std::remove(out_path.c_str());
    turn.resident = static_cast<double>(resident);
    return turn;
}

double Median(std::vector<double> values) {
    return bench_pair::Median(std::move(values));
}

// A new empty file in /tmp for a child's figures.
std::string TempFile() {
    char name[] = "/tmp/level_bench_XXXXXX";
    const int file = mkstemp(name);
    if (file < 0)
        std::abort();
    close(file);
    return name;
}

// Each turn loads the study in a new process of each side, which goes first alternating; the baseline
// holds the textures that ours held in its last turn (the first turn of ours runs before any baseline).
void BM_StudyLoad(benchmark::State& state) {
    RunChildSide();
    const std::string list_path = TempFile();
    RunChild(true, list_path);
    uint64_t texel_bytes = 0;
    {
        std::ifstream list(list_path);
        std::string diffuse, opacity, sizes;
        while (std::getline(list, diffuse) && std::getline(list, opacity) && std::getline(list, sizes)) {
            HeldTexture texture;
            std::istringstream in(sizes);
            in >> texture.width >> texture.height >> texture.mipmapped;
            texel_bytes += TexelBytes(texture);
        }
    }
    std::vector<double> ours_load, base_load, ours_rss, base_rss, load_ratio, rss_ratio;
    bool ours_first = true;
    size_t textures = 0;
    for (auto _ : state) {
        Turn ours, base;
        if (ours_first) {
            ours = RunChild(true, list_path);
            base = RunChild(false, list_path);
        } else {
            base = RunChild(false, list_path);
            ours = RunChild(true, list_path);
        }
        ours_first = !ours_first;
        textures = ours.textures;
        state.SetIterationTime(ours.seconds);
        ours_load.push_back(ours.seconds);
        base_load.push_back(base.seconds);
        ours_rss.push_back(ours.resident);
        base_rss.push_back(base.resident);
        load_ratio.push_back(ours.seconds / base.seconds);
        rss_ratio.push_back(ours.resident / base.resident);
    }
    std::remove(list_path.c_str());
    state.counters["load_ms"] = Median(ours_load) * 1e3;
    state.counters["base_load_ms"] = Median(base_load) * 1e3;
    state.counters["load_ratio"] = Median(load_ratio);
    state.counters["rss_MB"] = Median(ours_rss) / 1e6;
    state.counters["base_rss_MB"] = Median(base_rss) / 1e6;
    state.counters["ratio"] = Median(rss_ratio);
    state.counters["textures"] = static_cast<double>(textures);
    state.counters["texels_MB"] = static_cast<double>(texel_bytes) / 1e6;
}

// Each turn clicks "New game" in a new process of each order, which goes first alternating; ratio is the
// program's click-to-loaded time over the old order's.
void BM_StudyFromClick(benchmark::State& state) {
    RunChildSide();
    static const std::string program = [] {
        char path[4096] = {};
        return readlink("/proc/self/exe", path, sizeof path - 1) > 0 ? std::string(path) : std::string();
    }();
    const std::string out_path = TempFile();
    auto run = [&out_path](bool old_order) {
        const std::string command = "QV_LEVEL_CHILD='" + std::string(old_order ? "click_old" : "click") + " - " +
                                    out_path + "' '" + program + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "the click failed: %s\n", command.c_str());
            std::abort();
        }
        FILE* child = std::fopen(out_path.c_str(), "r");
        std::pair<double, double> times;
        if (!child || std::fscanf(child, "%lf %lf", &times.first, &times.second) != 2)
            std::abort();
        std::fclose(child);
        return times;
    };
    std::vector<double> loaded, old_loaded, entered, old_entered, ratio;
    bool ours_first = true;
    for (auto _ : state) {
        std::pair<double, double> ours, old;
        if (ours_first) {
            ours = run(false);
            old = run(true);
        } else {
            old = run(true);
            ours = run(false);
        }
        ours_first = !ours_first;
        state.SetIterationTime(ours.first);
        loaded.push_back(ours.first);
        old_loaded.push_back(old.first);
        entered.push_back(ours.second);
        old_entered.push_back(old.second);
        ratio.push_back(ours.first / old.first);
    }
    std::remove(out_path.c_str());
    state.counters["loaded_ms"] = Median(loaded) * 1e3;
    state.counters["old_loaded_ms"] = Median(old_loaded) * 1e3;
    state.counters["entered_ms"] = Median(entered) * 1e3;
    state.counters["old_entered_ms"] = Median(old_entered) * 1e3;
    state.counters["ratio"] = Median(ratio);
}

} // namespace

BENCHMARK(BM_StudyFromClick)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudyLoad)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

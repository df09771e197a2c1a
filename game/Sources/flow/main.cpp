// The entry function: the static set-up in its fixed order, every service created in its fixed order,
// the message loop, and the exit steps. The per-frame passes EngineUpdate and EngineRender run the
// services in their fixed order too.
#include "engine/camera/cameramanager.h"
#include "engine/core/delegate.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/inputsystem.h"
#include "engine/core/log/config.h"
#include "engine/core/log/crashreport.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/thread.h"
#include "engine/core/timermanager.h"
#include "engine/light/lightmanager.h"
#include "engine/model/modelmanager.h"
#include "engine/model/spritemanager.h"
#include "engine/particle/particlemanager.h"
#include "engine/render/graphicssystem.h"
#include "engine/render/videosettings.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundsystem.h"
#include "engine/texture/texture2d_d3d7.h"
#include "game/Sources/flow/gameflow.h"
#include "game/Sources/location/locationresource.h"
#include "game/menus/logowindow.h"
#include "game/menus/mainmenu.h"
#include "gui/include/guicursor.h"
#include "gui/include/guisystem.h"
#include "gui/sources/application.h"
#include "platform/system/namedmutex.h"
#include "platform/system/process.h"
#include "platform/system/termination.h"
#include "platform/window/cursor.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr const char* PROGRAM_TITLE = "Quorvel: Velmarch";
constexpr const char* PROGRAM_SHORT_NAME = "qvlmar";
constexpr const char* PROGRAM_VERSION = "1.00";
// The smallest window the game can be played in: a configured size below it is refused.
constexpr int PLAYABLE_WIDTH = 640;
constexpr int PLAYABLE_HEIGHT = 480;

// Runs before anything else, in this order.
void StaticSetup() {
    std::atexit(CrashExitRoutine);
    CrashSetup();
    g_video_settings = VideoSettings{};
    g_video_settings.min_width = PLAYABLE_WIDTH;
    g_video_settings.min_height = PLAYABLE_HEIGHT;
    InitSingletonList();
    InitThreadList();
}

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

// The start defers the textures its first frame does not draw (each is built when first drawn), and that
// frame leaves out the draws the logo's white screen hides; once it is presented, the rest are built,
// behind the logo, before the second frame, which draws everything.
void BuildStartTextures() {
    static bool first_presented = false;
    if (first_presented)
        return;
    first_presented = true;
    ModelManager* queue = GraphicsSystem::Instance()->m_model_manager;
    queue->m_skip_covered = false;
    Texture2D_D3D7::DeferBuilds(false);
    const size_t built = Texture2D_D3D7::BuiltFromResourcesCount();
    const size_t waiting = Texture2D_D3D7::DeferredCount();
    Texture2D_D3D7::BuildDeferred(waiting);
    QV_LOG_MESSAGE("First frame presented with %zu textures built; %zu more built after it; %u draws under a "
                   "cover set their states only",
                   built, waiting, queue->m_covered_count);
}

int ExitSteps(int result) {
    cConfig::Instance()->Save();
    OpenWithShell("play.url");
    StartProgramBesideExecutable("fscommand\\wgame.exe");
    return result;
}

} // namespace

bool EngineUpdate(float dt) {
    cTimerManager::Instance()->Update();
    cInputSystem::Instance()->Update();
    cSoundSystem::Instance()->Update();
    cSoundPlayer::Instance()->Update();
    GUISystem::Instance()->Update();
    if (GameFlow* game = GameFlow::Instance())
        game->Update(dt);
    return true;
}

void EngineRender() {
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    graphics->BeginRender(); // the device test, then every frame listener
    graphics->m_camera_manager->UpdateViewport();
    graphics->m_light_manager->Apply();
    graphics->m_particle_manager->Update();
    graphics->m_sprite_manager->Update();
    GUISystem::Instance()->Render();     // world matrices, placement and depths of the window tree
    graphics->m_model_manager->Render(); // the render queue, between the begin and the end of the scene
    graphics->m_render_system->Present();
    BuildStartTextures();
}

void RequestQuit(uintptr_t) {
    cApplication::Instance()->m_quit = true;
}

// The close request (window close, Alt+F4): the exit question, whose yes quits. A termination signal
// never comes here: it ends the loop without asking. Under the logo, which closes every box as it goes
// and before any game runs, the request ends the program the same way.
void ConfirmQuit(uintptr_t quit_flag) {
    if (quit_flag != 0)
        return;
    if (LogoWindow::IsShowing()) {
        RequestQuit(0);
        return;
    }
    ShowExitQuestion(cDelegatePtr(new cFunctionDelegate(&RequestQuit)), cDelegatePtr());
}

int main(int argc, char** argv) {
    StaticSetup();
    InstallTerminationHandler();
    const std::string command_line = JoinCommandLine(argc, argv);

    cConfig* config = cConfig::Instance();
    config->Set("short_name", PROGRAM_SHORT_NAME);
    config->Set("application_name", PROGRAM_TITLE);
    config->Set("application_version", PROGRAM_VERSION);
    config->Load();

    // Created here at the latest, so that it is destroyed second to last.
    cLogger* logger = cLogger::Instance();

    // A second instance stops here, before the log would empty the running one's file: it says why on
    // the debugger output alone.
    cApplication* application = cApplication::Instance();
    if (!application->TakeInstanceMutex(PROGRAM_TITLE)) {
        if (application->OtherInstanceRuns())
            QV_LOG_ERROR("Another instance of %s runs on this user's saves (it holds %s); this one does not start",
                         PROGRAM_TITLE, NamedMutexPath(std::string(PROGRAM_TITLE) + APPLICATION_MUTEX_SUFFIX).c_str());
        return ExitSteps(1);
    }
    logger->Open();

    if (!application->Init(PROGRAM_TITLE, PROGRAM_TITLE, cApplicationParams{nullptr, SW_SHOWNORMAL, nullptr}))
        return ExitSteps(1);
    application->m_close_handler.Reset(new cFunctionDelegate(&ConfirmQuit));
    application->SetFramePasses(&EngineUpdate, &EngineRender);

    cTimerManager::Instance();
    cInputSystem::Instance()->Init();
    GraphicsSystem::Instance();
    cSoundSystem::Instance();
    GUISystem::CreateInstance();
    LocationResource::RegisterType();
    SetCurrentDir(config->Get("exe_directory"));
    cResourceManager* resources = cResourceManager::Instance();
    for (const char* group : {"data", "localization", "fsdata"})
        resources->AddGroup(group);
    if (command_line.find("-pack") != std::string::npos) {
        // Both packs are attempted; each failure leaves an error entry.
        const bool data_written = resources->WritePackFile("data", "my_data");
        const bool localization_written = resources->WritePackFile("localization", "my_localization");
        return data_written && localization_written ? 0 : 2;
    }
    GUISystem* gui = GUISystem::Instance();
    gui->Init();
    for (const auto& [name, id] : {std::pair{"cursor", CURSOR_ARROW},
                                   {"lens", CURSOR_LENS},
                                   {"clock", CURSOR_CLOCK},
                                   {"dialog", CURSOR_DIALOG},
                                   {"empty", CURSOR_EMPTY}})
        gui->m_cursor->LoadCursor(name, id);
    gui->m_cursor->SetCursor("cursor");
    Texture2D_D3D7::DeferBuilds(true);
    GraphicsSystem::Instance()->m_model_manager->m_skip_covered = true;
    GameFlow::CreateInstance();

    application->Run();

    if (GameFlow* game = GameFlow::Instance())
        game->SaveGame();
    return ExitSteps(0);
}

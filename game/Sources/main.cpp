// The entry function: the static set-up in its fixed order, every service created in its fixed order,
// the message loop, and the exit steps. The per-frame passes EngineUpdate and EngineRender run the
// services in their fixed order too.
#include "engine/core/delegate.h"
#include "engine/core/logger.h"
#include "engine/core/singleton.h"
#include "engine/core/thread.h"
#include "gui/sources/application.h"
#include "platform/process.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* PROGRAM_TITLE = "Quorvel: Velmarch";
constexpr const char* PROGRAM_SHORT_NAME = "qvlmar";
constexpr const char* PROGRAM_VERSION = "1.00";

// Runs before anything else, in this order.
void StaticSetup() {
    // crash: exit routine and handlers
    // graphics: video defaults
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

int ExitSteps(int result) {
    // config: save
    // shell: open "play.url"
    StartProgramBesideExecutable("fscommand\\wgame.exe");
    return result;
}

} // namespace

bool EngineUpdate(float dt) {
    (void)dt;
    // timer: update
    // input: update
    // sound: update
    // gui: update
    // game: update
    return true;
}

void EngineRender() {
    // graphics: test device
    // graphics: frame listeners, managers
    // gui: world matrices, placement, depths
    // graphics: render queue, present
}

void RequestQuit(uintptr_t) { cApplication::Instance()->m_quit = true; }

// The close request. Until the exit confirmation box exists, the request quits directly.
void ConfirmQuit(uintptr_t quit_flag) {
    if (quit_flag != 0)
        return;
    RequestQuit(1);
}

int main(int argc, char** argv) {
    StaticSetup();
    const std::string command_line = JoinCommandLine(argc, argv);
    (void)command_line;
    (void)PROGRAM_SHORT_NAME;
    (void)PROGRAM_VERSION;

    // config: create, identity keys, load
    // log: open

    cApplication* application = cApplication::Instance();
    if (!application->Init(PROGRAM_TITLE, PROGRAM_TITLE, cApplicationParams{nullptr, SW_SHOWNORMAL, nullptr}))
        return ExitSteps(1);
    application->m_close_handler.Reset(new cFunctionDelegate(&ConfirmQuit));
    application->SetFramePasses(&EngineUpdate, &EngineRender);

    // timer: create
    // input: create, init
    // graphics: create
    // sound: create
    // gui: create
    // game: register the script type
    // groups: exe directory, add groups
    // pack: write the packs and return 0
    // gui: init, cursors
    // game: create

    application->Run();

    // game: save on exit
    return ExitSteps(0);
}

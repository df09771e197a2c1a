#include "platform/system/termination.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_terminate = 0;

void OnTerminationSignal(int) {
    g_terminate = 1;
}

} // namespace

void InstallTerminationHandler() {
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() {
    return g_terminate != 0;
}

void RequestTermination() {
    g_terminate = 1;
}

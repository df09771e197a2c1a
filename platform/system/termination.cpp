#include "platform/system/termination.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_signal = 0;
sem_t g_signalled;

void OnTerminationSignal(int sig) {
    if (g_signal == 0)
        g_signal = sig;
    g_terminate = 1;
    sem_post(&g_signalled); // async-signal-safe: wakes the watch
}

// Waits for the first signal, gives the program its grace, then ends the process by that signal.
void Watch() {
    while (sem_wait(&g_signalled) != 0 && errno == EINTR) {
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += TERMINATION_GRACE_SECONDS;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    const int sig = g_signal != 0 ? static_cast<int>(g_signal) : SIGTERM;
    char line[160];
    const int length = std::snprintf(line, sizeof line,
                                     "Termination signal %d: the program has not ended within %d seconds of "
                                     "it (a load runs on); it ends now.\n",
                                     sig, TERMINATION_GRACE_SECONDS);
    if (length > 0 && write(STDERR_FILENO, line, static_cast<size_t>(length)) < 0) {
        // nothing more to tell
    }
    std::signal(sig, SIG_DFL);
    kill(getpid(), sig);
    _exit(128 + sig);
}

} // namespace

void InstallTerminationHandler() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        sem_init(&g_signalled, 0, 0);
        std::thread(&Watch).detach();
    }
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : TERMINATION_SIGNALS)
        sigaction(sig, &action, nullptr);
    // A write to a pipe whose reader has gone fails with EPIPE instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
}

bool TerminationRequested() {
    return g_terminate != 0;
}

void RequestTermination() {
    g_terminate = 1;
}

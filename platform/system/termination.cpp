#include "platform/system/termination.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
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

int64_t Nanoseconds(const timespec& at) {
    return static_cast<int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
}

int64_t MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds(now);
}

// Nanoseconds the main thread has waited on a run queue, from its schedstat line ("run wait slices");
// 0 where the kernel does not keep it, which leaves the grace on the wall clock.
int64_t MainThreadRunQueueWait() {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", static_cast<int>(getpid()));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128] = {};
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return 0;
    char* after_run = nullptr;
    std::strtoll(text, &after_run, 10);
    return std::strtoll(after_run, nullptr, 10);
}

// Waits for the first signal, gives the program its grace, then ends the process by that signal.
void Watch() {
    while (sem_wait(&g_signalled) != 0 && errno == EINTR) {
    }
    constexpr int64_t second = 1000000000;
    const int64_t start = MonotonicNow();
    const int64_t start_wait = MainThreadRunQueueWait();
    for (;;) {
        const int64_t elapsed = MonotonicNow() - start;
        const int64_t granted = elapsed - (MainThreadRunQueueWait() - start_wait);
        if (granted >= TERMINATION_GRACE_SECONDS * second || elapsed >= TERMINATION_LIMIT_SECONDS * second)
            break;
        int64_t step = TERMINATION_GRACE_SECONDS * second - granted;
        if (step > TERMINATION_LIMIT_SECONDS * second - elapsed)
            step = TERMINATION_LIMIT_SECONDS * second - elapsed;
        const timespec pause{static_cast<time_t>(step / second), static_cast<long>(step % second)};
        nanosleep(&pause, nullptr);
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

// Benchmark helper, preloaded into the real program: stamps each mouse button release that SDL hands the
// program, and each log entry after one (the log copies its entries to standard error), with the
// milliseconds since the last release and the CPU milliseconds the main thread has used since, to the file
// descriptor that QV_CLICK_PROBE_FD names (standard error without it). The program runs unchanged.
#include <SDL2/SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

double g_click_ms = -1;
double g_click_cpu_ms = 0;

double NowMs(clockid_t clock = CLOCK_MONOTONIC) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int ProbeFd() {
    static const int fd = [] {
        const char* named = std::getenv("QV_CLICK_PROBE_FD");
        return named ? std::atoi(named) : STDERR_FILENO;
    }();
    return fd;
}

void Stamp(const char* what, const char* text, size_t length) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, "click_probe %.1f %.1f %s %.*s\n", NowMs() - g_click_ms,
                                NowMs(CLOCK_THREAD_CPUTIME_ID) - g_click_cpu_ms, what, static_cast<int>(length), text);
    if (n > 0)
        (void)!::write(ProbeFd(), line,
                       static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

} // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
    using Poll = int (*)(SDL_Event*);
    static const Poll poll = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    const int got = poll(event);
    if (got && event && event->type == SDL_MOUSEBUTTONUP) {
        g_click_ms = NowMs();
        g_click_cpu_ms = NowMs(CLOCK_THREAD_CPUTIME_ID);
        Stamp("release", "", 0);
    }
    return got;
}

// The log copies each entry to standard error through fputs.
extern "C" int fputs(const char* text, FILE* stream) {
    using Puts = int (*)(const char*, FILE*);
    static const Puts puts = reinterpret_cast<Puts>(dlsym(RTLD_NEXT, "fputs"));
    if (g_click_ms >= 0 && stream == stderr) {
        size_t length = 0;
        while (text[length] && text[length] != '\n' && length < 120)
            ++length;
        Stamp("log", text, length);
    }
    return puts(text, stream);
}

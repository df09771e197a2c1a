// Benchmark helper, preloaded into a program that startup_bench starts: the first SDL_GL_SwapWindow is let
// through and waited for (glFinish), then the monotonic time is written to the file descriptor that
// QV_STARTUP_PROBE_FD names and the process ends at once. The program itself runs unchanged up to there.
#include <SDL2/SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    using Finish = void (*)();
    static const Swap swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    swap(window);
    if (const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish")))
        finish();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("QV_STARTUP_PROBE_FD");
    if (!fd)
        return;
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    if (write(std::atoi(fd), line, static_cast<size_t>(length)) != length)
        _exit(3);
    _exit(0);
}

/*
 * Catches fatal signals and uncaught C++ exceptions, collects the fault, registers and stack
 * frames, and hands them to a filter whose result decides how the process ends.
 * InstallCrashHandlers prepares what is hard to obtain after a fault: paths, the time zone offset,
 * the main module's base, an alternate stack and a warmed-up unwinder. SignalHandler and
 * TerminateHook share one static state, claimed by a single reporting thread through EnterReport.
 * Steps that may fault run under CrashGuarded, whose recovery point SignalHandler jumps back to.
 * Other functions help a filter resolve addresses, format text and write a file through fixed
 * buffers.
 */
#include "platform/system/crash.h"

#include "platform/system/demangle.h"
#include "platform/system/elfsymbols.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

extern char** environ;

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int SIGNAL_COUNT = sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0];
// A handler for a stack overflow cannot run on the exhausted stack, so it gets this much of its
// own.
constexpr size_t ALT_STACK_SIZE = 256 * 1024;
// A data address this close below (or just above) the stack pointer means the stack ran out.
constexpr uintptr_t STACK_PROBE_BELOW = 256 * 1024;
constexpr uintptr_t STACK_PROBE_ABOVE = 4096;

// The 16 extra entries leave room for the handler's or the runtime's own frames, which are dropped
// before a report is limited to CRASH_MAX_FRAMES.
constexpr int RAW_FRAME_CAPACITY = CRASH_MAX_FRAMES + 16;
constexpr size_t SYMBOL_NAME_CAPACITY = 1024;

// Everything the hooks keep between installation and a fault.
struct CrashState {
    std::atomic<CrashFilterFunction> filter{nullptr};
    bool installed = false;
    struct sigaction previous_actions[SIGNAL_COUNT];
    std::terminate_handler previous_terminate = nullptr;
    stack_t previous_alt_stack{};
    void* alt_stack = nullptr;

    char program_path[PATH_MAX] = "";
    char program_folder[PATH_MAX] = "";
    // Seconds east of UTC, fixed at installation for CrashLocalTime.
    long utc_offset = 0;
    uintptr_t main_base = 0;

    // Only one thread reports; a second fault on another thread waits for the process to end.
    std::atomic<int> reporting{0};
    pthread_t reporting_thread;
    sigjmp_buf recovery;
    volatile sig_atomic_t recovery_armed = 0;

    // The stack as walked; the count grows frame by frame, so a fault in the walk keeps what it found.
    uintptr_t raw_frames[RAW_FRAME_CAPACITY];
    volatile int raw_count = 0;
    char exception_text[1024];

    ElfSymbolFile symbols{};
    // Holds the last demangled name, so a name from CrashFindSymbol lasts until the next lookup.
    char symbol_name[SYMBOL_NAME_CAPACITY];
};

CrashState g_state;

// room must be at least 1, because the terminator is written in every case; longer text is cut and
// null gives an empty string.
void CopyText(char* target, size_t room, const char* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < room; ++i)
        target[i] = text[i];
    target[i] = '\0';
}

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void ReadProgramPath() {
    const ssize_t length = readlink("/proc/self/exe", g_state.program_path, sizeof g_state.program_path - 1);
    g_state.program_path[length > 0 ? length : 0] = '\0';
}

int SignalIndex(int sig) {
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        if (FATAL_SIGNALS[i] == sig)
            return i;
    return -1;
}

CrashFault ClassifySignal(int sig, int code, uintptr_t data_address, uintptr_t stack_pointer) {
    switch (sig) {
    case SIGSEGV:
        // An overflow faults close to the stack pointer. With the pointer at 0x7FFC00100000,
        // address 0x7FFC000FF000 counts as one, while address 0 stays an access violation. Adding
        // the margin to the address, not subtracting it from the pointer, keeps a small pointer
        // value from wrapping.
        if (stack_pointer && data_address + STACK_PROBE_BELOW >= stack_pointer &&
            data_address <= stack_pointer + STACK_PROBE_ABOVE)
            return CrashFault::StackOverflow;
        return CrashFault::AccessViolation;
    case SIGBUS:
        if (code == BUS_ADRALN)
            return CrashFault::Misalignment;
        if (code == BUS_OBJERR || code == BUS_ADRERR)
            return CrashFault::InPageError;
        return CrashFault::AccessViolation;
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? CrashFault::PrivilegedInstruction
                                                        : CrashFault::IllegalInstruction;
    case SIGTRAP:
        return code == TRAP_TRACE ? CrashFault::SingleStep : CrashFault::Breakpoint;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return CrashFault::IntDivideByZero;
        case FPE_INTOVF:
            return CrashFault::IntOverflow;
        case FPE_FLTDIV:
            return CrashFault::FltDivideByZero;
        case FPE_FLTOVF:
            return CrashFault::FltOverflow;
        case FPE_FLTUND:
            return CrashFault::FltUnderflow;
        case FPE_FLTRES:
            return CrashFault::FltInexactResult;
        case FPE_FLTINV:
            return CrashFault::FltInvalidOperation;
        case FPE_FLTSUB:
            return CrashFault::FltSubscript;
        default:
            return CrashFault::Unknown;
        }
    default:
        return CrashFault::Unknown;
    }
}

void ReadRegisters(const ucontext_t* context, CrashInfo& info) {
#if defined(__x86_64__)
    const greg_t* g = context->uc_mcontext.gregs;
    CrashRegisters& r = info.registers;
    r.rax = g[REG_RAX], r.rbx = g[REG_RBX], r.rcx = g[REG_RCX], r.rdx = g[REG_RDX];
    r.rsi = g[REG_RSI], r.rdi = g[REG_RDI], r.rbp = g[REG_RBP], r.rsp = g[REG_RSP];
    r.rip = g[REG_RIP], r.flags = g[REG_EFL];
    r.r8 = g[REG_R8], r.r9 = g[REG_R9], r.r10 = g[REG_R10], r.r11 = g[REG_R11];
    r.r12 = g[REG_R12], r.r13 = g[REG_R13], r.r14 = g[REG_R14], r.r15 = g[REG_R15];
    // Linux packs four 16-bit selectors into this one word: 0x002B000000000033 gives cs 0x33 and
    // ss 0x2B.
    const uint64_t segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    r.cs = static_cast<uint16_t>(segments);
    r.gs = static_cast<uint16_t>(segments >> 16);
    r.fs = static_cast<uint16_t>(segments >> 32);
    r.ss = static_cast<uint16_t>(segments >> 48);
    info.has_registers = true;
    info.address = r.rip;
#else
    (void)context;
    (void)info;
#endif
}

// The unwinder calls this once per frame, innermost first. The pc is stored unadjusted, which lets
// UseFramesFrom find the faulting frame by an exact match; for a calling frame it is a return
// address.
_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void*) {
    if (g_state.raw_count >= RAW_FRAME_CAPACITY)
        return _URC_END_OF_STACK;
    int before_instruction = 0;
    const uintptr_t pc = _Unwind_GetIPInfo(context, &before_instruction);
    if (pc == 0)
        return _URC_END_OF_STACK;
    g_state.raw_frames[g_state.raw_count] = pc;
    // Raised only after the entry is written, so a walk cut short never counts an unfilled entry.
    g_state.raw_count = g_state.raw_count + 1;
    return _URC_NO_REASON;
}

void WalkStep(void*) {
    _Unwind_Backtrace(CollectFrame, nullptr);
}

// Walks the stack from here. The unwinder reads the code and the stack of every frame, which a wild
// jump or a smashed stack can make fault: the walk then ends with the frames found so far.
void WalkStack() {
    g_state.raw_count = 0;
    CrashGuarded(WalkStep, nullptr);
}

// The walked frames from the one at start_pc on; only that frame when the walk did not get there.
void UseFramesFrom(CrashInfo& info, uintptr_t start_pc) {
    int count = g_state.raw_count;
    int start = -1;
    for (int i = 0; start_pc && i < count; ++i)
        if (g_state.raw_frames[i] == start_pc) {
            start = i;
            break;
        }
    if (start < 0) {
        g_state.raw_frames[0] = start_pc;
        count = start_pc ? 1 : 0;
        start = 0;
    }
    // info.frames points into raw_frames, not to a copy, so another walk overwrites it. If the
    // walk holds 20 frames and start_pc is at index 4, 16 frames remain before the limit is
    // applied.
    info.frames = g_state.raw_frames + start;
    info.frame_count = count - start > CRASH_MAX_FRAMES ? CRASH_MAX_FRAMES : count - start;
}

bool InAModule(uintptr_t address) {
    Dl_info found{};
    return address && dladdr(reinterpret_cast<void*>(address), &found) != 0;
}

struct WordRead {
    uintptr_t address;
    uintptr_t value;
};

// Runs under CrashGuarded because the stack pointer itself may be invalid; volatile keeps the
// compiler from dropping the read.
void ReadWordStep(void* argument) {
    auto* read = static_cast<WordRead*>(argument);
    read->value = *reinterpret_cast<const volatile uintptr_t*>(read->address);
}

// The frames of a fault, the faulting frame first. A jump to an address outside every module (a null or
// stale function pointer) leaves no frame the unwinder can step through, so the walk starts at the
// caller instead: the return address on top of the stack, with the stack as it was before the call. The
// unwinder reads the interrupted registers from the signal context, which is changed for the walk only.
void TakeFaultFrames(CrashInfo& info, void* context) {
    uintptr_t start_pc = info.address;
#if defined(__x86_64__)
    greg_t* registers = context ? static_cast<ucontext_t*>(context)->uc_mcontext.gregs : nullptr;
    const greg_t saved_pc = registers ? registers[REG_RIP] : 0;
    const greg_t saved_sp = registers ? registers[REG_RSP] : 0;
    if (registers && !InAModule(info.address)) {
        // With RSP at 0x7000 holding return address 0x401234, the walk starts with RIP 0x401234
        // and RSP 0x7008, just as after a return. A word that is unreadable or outside every
        // module leaves the registers alone.
        WordRead top{static_cast<uintptr_t>(saved_sp), 0};
        if (top.address && CrashGuarded(ReadWordStep, &top) && InAModule(top.value)) {
            registers[REG_RIP] = static_cast<greg_t>(top.value);
            registers[REG_RSP] = static_cast<greg_t>(top.address + sizeof(uintptr_t));
            start_pc = top.value;
        }
    }
    WalkStack();
    // PassOn hands the same context to an earlier handler, and the kernel reloads it when the
    // signal handler returns, so the real values must be back by then.
    if (registers) {
        registers[REG_RIP] = saved_pc;
        registers[REG_RSP] = saved_sp;
    }
#else
    (void)context;
    WalkStack();
#endif
    UseFramesFrom(info, start_pc);
}

// Ends the process by the signal itself, so the parent sees the real cause. The signal must be
// unblocked first, or raise would only leave it pending. _exit covers a return from raise, with
// status 139 for SIGSEGV (128 + 11).
void EndWithSignal(int sig) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(sig);
    _exit(128 + sig);
}

// Hands the fault on to the handler that was there before ours.
void PassOn(int sig, siginfo_t* siginfo, void* context) {
    const int index = SignalIndex(sig);
    const struct sigaction* previous = index >= 0 ? &g_state.previous_actions[index] : nullptr;
    // SA_SIGINFO tells which of the two handler forms is stored. The old action is put back before
    // the call, so a fault that repeats after its return goes to it directly.
    if (previous && (previous->sa_flags & SA_SIGINFO) && previous->sa_sigaction) {
        sigaction(sig, previous, nullptr);
        previous->sa_sigaction(sig, siginfo, context);
        return;
    }
    // An ignored signal is treated like the default one, since returning from a real fault would
    // only repeat it.
    if (previous && previous->sa_handler != SIG_DFL && previous->sa_handler != SIG_IGN) {
        sigaction(sig, previous, nullptr);
        previous->sa_handler(sig);
        return;
    }
    EndWithSignal(sig);
}

// The first caller wins and nothing resets the flag, so a process makes at most one report. A
// caller that gets false compares reporting_thread to tell a fault in its own report from one on
// another thread.
bool EnterReport() {
    int expected = 0;
    if (g_state.reporting.compare_exchange_strong(expected, 1)) {
        g_state.reporting_thread = pthread_self();
        return true;
    }
    return false;
}

void SignalHandler(int sig, siginfo_t* siginfo, void* context) {
    // Must come before EnterReport, whose refusal would make a guarded fault look like a failure
    // of the report. Disarming first keeps a second fault from jumping to a recovery point that is
    // no longer valid.
    if (g_state.recovery_armed && g_state.reporting.load() && pthread_equal(g_state.reporting_thread, pthread_self())) {
        g_state.recovery_armed = 0;
        siglongjmp(g_state.recovery, 1);
    }
    if (!EnterReport()) {
        if (pthread_equal(g_state.reporting_thread, pthread_self()))
            EndWithSignal(sig); // a fault in the report itself: the default handling follows
        for (;;)
            pause(); // another thread is reporting and will end the process
    }

    CrashInfo info;
    info.signal = sig;
    info.code = siginfo ? siginfo->si_code : 0;
    // A signal sent by a process (si_code <= 0) has no fault address.
    info.data_address = siginfo && siginfo->si_code > 0 ? reinterpret_cast<uintptr_t>(siginfo->si_addr) : 0;
    if (context)
        ReadRegisters(static_cast<const ucontext_t*>(context), info);
    info.fault = ClassifySignal(sig, info.code, info.data_address, info.registers.rsp);
    TakeFaultFrames(info, context);

    const CrashFilterFunction filter = g_state.filter.load();
    const int result = filter ? filter(info) : CRASH_CONTINUE_SEARCH;
    if (result == CRASH_EXECUTE_HANDLER)
        EndWithSignal(sig);
    PassOn(sig, siginfo, context);
}

// Prefixes are compared because the file names end in version numbers, as in libstdc++.so.6.
bool InLibraryOfTheRuntime(uintptr_t address) {
    const char* path = nullptr;
    if (!CrashFindModule(address, nullptr, &path) || !path)
        return false;
    const char* name = CrashBaseName(path);
    return StartsWith(name, "libstdc++") || StartsWith(name, "libgcc_s") || StartsWith(name, "libc.so");
}

void ReadCurrentException() {
    g_state.exception_text[0] = '\0';
    std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    // Rethrowing is how the exception's type is found. The text is copied because what() belongs
    // to the exception object; other types leave it empty.
    try {
        std::rethrow_exception(current);
    } catch (const std::string& text) {
        CopyText(g_state.exception_text, sizeof g_state.exception_text, text.c_str());
    } catch (const std::exception& error) {
        CopyText(g_state.exception_text, sizeof g_state.exception_text, error.what());
    } catch (const char* text) {
        CopyText(g_state.exception_text, sizeof g_state.exception_text, text);
    } catch (...) {
    }
}

[[noreturn]] void TerminateHook() {
    if (!EnterReport()) {
        if (pthread_equal(g_state.reporting_thread, pthread_self()))
            EndWithSignal(SIGABRT); // thrown inside the report itself
        for (;;)
            pause(); // another thread is reporting and will end the process
    }
    ReadCurrentException();

    CrashInfo info;
    info.fault = CrashFault::UncaughtException;
    info.signal = 0;
    info.exception_text = g_state.exception_text[0] ? g_state.exception_text : nullptr;
    // getcontext saves only part of the registers; the rest read as 0.
    ucontext_t context;
    std::memset(&context, 0, sizeof context);
    if (getcontext(&context) == 0)
        ReadRegisters(&context, info);
    // Skip this hook and then the runtime's frames (terminate, the throw): the next frame is where the
    // exception came from.
    WalkStack();
    info.frames = g_state.raw_frames;
    info.frame_count = g_state.raw_count > CRASH_MAX_FRAMES ? CRASH_MAX_FRAMES : g_state.raw_count;
    int skip = 0;
    // Passes first over the walk and hook functions, which lie outside the runtime, then over the
    // runtime's frames. With three of each, skip becomes 6.
    while (skip < info.frame_count && !InLibraryOfTheRuntime(info.frames[skip]))
        ++skip;
    while (skip < info.frame_count && InLibraryOfTheRuntime(info.frames[skip]))
        ++skip;
    // If nothing is left, as when a statically linked runtime makes no frame match, the full list
    // is kept.
    if (skip < info.frame_count) {
        info.frames += skip;
        info.frame_count -= skip;
    }
    info.address = info.frame_count > 0 ? info.frames[0] : 0;

    const CrashFilterFunction filter = g_state.filter.load();
    const int result = filter ? filter(info) : CRASH_CONTINUE_SEARCH;

    // The abort below must not be reported a second time.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGABRT, &fallback, nullptr);
    // CRASH_EXECUTE_HANDLER goes straight to abort; otherwise the earlier terminate handler runs
    // first, and abort covers a missing one or one that returns.
    if (result != CRASH_EXECUTE_HANDLER && g_state.previous_terminate)
        g_state.previous_terminate();
    abort();
}

// Alternate stacks belong to a thread, so this affects only the caller. previous receives the old
// setting when it is not null.
bool SetAltStack(void** stack_out, stack_t* previous) {
    void* stack = mmap(nullptr, ALT_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED)
        return false;
    stack_t alt{};
    alt.ss_sp = stack;
    alt.ss_size = ALT_STACK_SIZE;
    if (sigaltstack(&alt, previous) != 0) {
        munmap(stack, ALT_STACK_SIZE);
        return false;
    }
    if (stack_out)
        *stack_out = stack;
    return true;
}

struct ModuleWalk {
    CrashModule* modules;
    int capacity;
    int count;
    bool overflow;
};

int CollectModule(dl_phdr_info* phdr, size_t, void* data) {
    auto* walk = static_cast<ModuleWalk*>(data);
    if (walk->count >= walk->capacity) {
        walk->overflow = true;
        return 1;
    }
    uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < phdr->dlpi_phnum; ++i)
        if (phdr->dlpi_phdr[i].p_type == PT_LOAD && phdr->dlpi_phdr[i].p_vaddr < lowest)
            lowest = phdr->dlpi_phdr[i].p_vaddr;
    CrashModule& module = walk->modules[walk->count++];
    // dlpi_addr is a load offset, not the start of the module. A program linked at a fixed
    // 0x400000 has offset 0, and its lowest segment address supplies the base.
    module.base = phdr->dlpi_addr + (lowest == UINTPTR_MAX ? 0 : lowest);
    const bool main_program = !phdr->dlpi_name || !phdr->dlpi_name[0];
    // The loader lists the main program first and without a name; the count test keeps a later
    // unnamed module from replacing main_base.
    if (main_program && walk->count == 1)
        g_state.main_base = module.base;
    const char* name = main_program ? CrashProgramPath() : phdr->dlpi_name;
    CopyText(module.path, sizeof module.path, name);
    return 0;
}

} // namespace

bool InstallCrashHandlers(CrashFilterFunction filter, const char* program_folder) {
    // A second installation would record SignalHandler as its own predecessor, and PassOn would
    // lose the handler that was there before.
    if (g_state.installed)
        return false;
    g_state.filter.store(filter);
    ReadProgramPath();
    if (program_folder) {
        CopyText(g_state.program_folder, sizeof g_state.program_folder, program_folder);
    } else {
        // "/opt/app/game" gives "/opt/app"; a program directly in the root gives an empty folder,
        // which still works because CrashStartProgram adds its own slash.
        CopyText(g_state.program_folder, sizeof g_state.program_folder, g_state.program_path);
        if (char* slash = std::strrchr(g_state.program_folder, '/'))
            *slash = '\0';
    }
    // localtime_r may take locks and is not async-signal-safe, so the offset is worked out now.
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local))
        g_state.utc_offset = local.tm_gmtoff;

    // One entry is enough: the call is made for its side effect, setting main_base from the first
    // module.
    CrashModule first[1];
    CrashGetLoadedModules(first, 1);

    // The first walk binds the unwinder and fills its caches; do it now, not after a fault.
    WalkStack();

    // If this fails, alt_stack stays null and the handlers run on the thread's ordinary stack.
    SetAltStack(&g_state.alt_stack, &g_state.previous_alt_stack);
    struct sigaction action {};
    action.sa_sigaction = SignalHandler;
    // SA_ONSTACK selects the alternate stack. SA_NODEFER and the empty mask let a fault inside the
    // handler reach it again, which CrashGuarded depends on.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        sigaction(FATAL_SIGNALS[i], &action, &g_state.previous_actions[i]);
    g_state.previous_terminate = std::set_terminate(TerminateHook);
    g_state.installed = true;
    return true;
}

bool RestoreCrashHandlers() {
    if (!g_state.installed)
        return false;
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        sigaction(FATAL_SIGNALS[i], &g_state.previous_actions[i], nullptr);
    std::set_terminate(g_state.previous_terminate);
    if (g_state.alt_stack) {
        stack_t current{};
        // Unmapped only if the calling thread has this stack registered and is not running on it;
        // when another thread calls, the mapping must remain for the thread that uses it.
        if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == g_state.alt_stack &&
            !(current.ss_flags & SS_ONSTACK)) {
            sigaltstack(g_state.previous_alt_stack.ss_sp ? &g_state.previous_alt_stack : nullptr, nullptr);
            if (!g_state.previous_alt_stack.ss_sp) {
                stack_t off{};
                off.ss_flags = SS_DISABLE;
                sigaltstack(&off, nullptr);
            }
            munmap(g_state.alt_stack, ALT_STACK_SIZE);
        }
        g_state.alt_stack = nullptr;
    }
    g_state.filter.store(nullptr);
    g_state.installed = false;
    return true;
}

bool CrashHandlersInstalled() {
    return g_state.installed;
}

void SetCrashProgramFolder(const char* folder) {
    CopyText(g_state.program_folder, sizeof g_state.program_folder, folder);
}

// A new thread starts without an alternate stack, so each thread whose stack overflow should be
// reported calls this on itself.
bool PrepareCrashStackForThread() {
    return SetAltStack(nullptr, nullptr);
}

int CrashGetLoadedModules(CrashModule* modules, int capacity) {
    ModuleWalk walk{modules, capacity, 0, false};
    dl_iterate_phdr(CollectModule, &walk);
    return walk.overflow ? -1 : walk.count;
}

bool CrashFindModule(uintptr_t address, uintptr_t* base, const char** path) {
    Dl_info found{};
    if (!address || dladdr(reinterpret_cast<void*>(address), &found) == 0)
        return false;
    if (base)
        *base = reinterpret_cast<uintptr_t>(found.dli_fbase);
    if (path) {
        // For the main program dladdr may give the name it was started with, so the path from
        // /proc/self/exe is used instead. The base comparison works once a module walk has set
        // main_base.
        const bool main_program = !found.dli_fname || !found.dli_fname[0] ||
                                  reinterpret_cast<uintptr_t>(found.dli_fbase) == g_state.main_base;
        *path = found.dli_fname && found.dli_fname[0] && !main_program ? found.dli_fname : g_state.program_path;
    }
    return true;
}

bool CrashFindSymbol(uintptr_t address, const char** name, uintptr_t* symbol_address) {
    Dl_info found{};
    if (!address || dladdr(reinterpret_cast<void*>(address), &found) == 0)
        return false;
    const char* raw = found.dli_sname;
    uintptr_t start = reinterpret_cast<uintptr_t>(found.dli_saddr);
    // The file's own symbol table also names what the dynamic one leaves out: functions in unnamed
    // namespaces, static functions, everything of a program that exports nothing.
    const char* path = nullptr;
    CrashFindModule(address, nullptr, &path);
    const char* file_name = nullptr;
    uintptr_t file_start = 0;
    // The file's symbol wins when it starts at the same address as the dynamic one or closer to
    // the target. For address 0x1450, a static function at 0x1400 beats an exported one at 0x1000.
    if (FindElfFunctionSymbol(g_state.symbols, path, reinterpret_cast<uintptr_t>(found.dli_fbase), address, &file_name,
                              &file_start) &&
        (!raw || file_start >= start)) {
        raw = file_name;
        start = file_start;
    }
    if (!raw || !raw[0])
        return false;
    *name = DemangleSymbolName(raw, g_state.symbol_name, sizeof g_state.symbol_name) ? g_state.symbol_name : raw;
    *symbol_address = start;
    return true;
}

const char* CrashSignalDescription(int signal) {
    // Uncaught exceptions carry signal 0 and get null. sigdescr_np returns a fixed, untranslated
    // text, unlike strsignal.
    return signal > 0 ? sigdescr_np(signal) : nullptr;
}

const char* CrashProgramPath() {
    if (!g_state.program_path[0])
        ReadProgramPath();
    return g_state.program_path;
}

const char* CrashBaseName(const char* path) {
    const char* name = path;
    for (const char* p = path; p && *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

CrashTime CrashLocalTime() {
    const int64_t seconds = static_cast<int64_t>(time(nullptr)) + g_state.utc_offset;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division rounds towards zero, so a negative time needs a borrow: -1 second becomes day -1,
    // 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    days += 719468;
    // An era is 400 years of 146097 days, and years start on 1 March so that a leap day comes
    // last. For 1970-01-01, days is 719468: era 4, day_of_era 135080, year_of_era 369, day_of_year
    // 306.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t day_of_era = days - era * 146097;
    const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Counts months from March, as each five-month run has 153 days. Day 306 gives mp 10, which
    // becomes January 1; January and February belong to the next civil year, so 1600 + 369 + 1 is
    // 1970.
    const int64_t mp = (5 * day_of_year + 2) / 153;
    CrashTime t{};
    t.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(year_of_era + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool cCrashFile::Open(const char* name) {
    m_fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_used = 0;
    return m_fd >= 0;
}

void cCrashFile::Write(const char* text) {
    if (m_fd < 0 || !text)
        return;
    for (const char* p = text; *p; ++p) {
        // One character can take two bytes, as a newline becomes CR LF, so two must be free.
        if (m_used + 2 > sizeof m_buffer)
            Flush();
        if (*p == '\n')
            m_buffer[m_used++] = '\r';
        m_buffer[m_used++] = *p;
    }
}

// write may take only part of the data or be interrupted by a signal, so the loop goes on from
// done. On other errors the rest is dropped; m_used returns to 0 either way, which guarantees
// Write its space.
void cCrashFile::Flush() {
    size_t done = 0;
    while (done < m_used) {
        const ssize_t n = write(m_fd, m_buffer + done, m_used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    m_used = 0;
}

void cCrashFile::Close() {
    if (m_fd < 0)
        return;
    Flush();
    close(m_fd);
    m_fd = -1;
}

void CrashDebugOutput(const char* text) {
    if (write(STDERR_FILENO, text, std::strlen(text)) < 0 || write(STDERR_FILENO, "\n", 1) < 0)
        return;
}

bool CrashStartProgram(const char* relative_path) {
    char path[PATH_MAX];
    cCrashText text(path, sizeof path);
    text.Text(g_state.program_folder).Text("/");
    // Only the relative part is converted, since a backslash is a legal character in the folder's
    // name.
    const size_t start = text.Length();
    text.Text(relative_path);
    for (size_t i = start; i < text.Length(); ++i)
        if (path[i] == '\\')
            path[i] = '/';
    struct stat info {};
    // Files writable by group or others are refused too: mode 0755 passes, 0775 does not.
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || access(path, X_OK) != 0 ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    char* argv[] = {path, nullptr};
    pid_t child = 0;
    return posix_spawn(&child, path, nullptr, nullptr, argv, environ) == 0;
}

// Returns false if step faulted. Recovery works only on the reporting thread; elsewhere a fault
// takes the normal route. There is one recovery point, so calls must not nest, and a faulting step
// is abandoned without running destructors, so it should own nothing.
bool CrashGuarded(void (*step)(void* argument), void* argument) {
    // The jump also restores the signal mask saved here. sigsetjmp cannot move into a helper,
    // because its calling frame must still exist when the handler jumps.
    if (sigsetjmp(g_state.recovery, 1) != 0) {
        g_state.recovery_armed = 0;
        return false;
    }
    g_state.recovery_armed = 1;
    step(argument);
    g_state.recovery_armed = 0;
    return true;
}

void cCrashText::Clear() {
    m_length = 0;
    if (m_capacity)
        m_buffer[0] = '\0';
}

cCrashText& cCrashText::Text(const char* text) {
    return Text(text, SIZE_MAX);
}

cCrashText& cCrashText::Text(const char* text, size_t max) {
    // The + 1 keeps a byte for the terminator; text that does not fit is cut without notice.
    for (size_t i = 0; text && text[i] && i < max && m_length + 1 < m_capacity; ++i)
        m_buffer[m_length++] = text[i];
    if (m_capacity)
        m_buffer[m_length] = '\0';
    return *this;
}

// digits is a minimum width, capped at 16: Hex(0x1F, 4) appends 001F and Hex(0x12345, 4) appends
// 12345. Digits come out lowest first and are then reversed.
cCrashText& cCrashText::Hex(uint64_t value, int digits) {
    char reversed[17];
    int n = 0;
    do {
        reversed[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value && n < 16);
    while (n < digits && n < 16)
        reversed[n++] = '0';
    char forward[17];
    for (int i = 0; i < n; ++i)
        forward[i] = reversed[n - 1 - i];
    forward[n] = '\0';
    return Text(forward);
}

cCrashText& cCrashText::Dec(int64_t value, int digits) {
    char reversed[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also handles the smallest int64_t, whose positive value does
    // not fit the type.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude && n < 20);
    while (n < digits && n < 20)
        reversed[n++] = '0';
    // The sign is not counted in digits, so Dec(-7, 2) appends -07.
    if (negative)
        reversed[n++] = '-';
    char forward[24];
    for (int i = 0; i < n; ++i)
        forward[i] = reversed[n - 1 - i];
    forward[n] = '\0';
    return Text(forward);
}

// Crash hooks: fatal signals (handled on an alternate stack, so a stack overflow is caught too) and
// uncaught C++ exceptions go to one filter function with a description of the fault. Everything here
// that runs after a fault is async-signal-safe or cannot deadlock on a lock the faulting thread holds:
// no heap, no stdio, no locale; text is built in fixed buffers and written with write(2).
#pragma once

#include <cstddef>
#include <cstdint>

// Filter results: end the process now, or pass the fault on to the handling that was there before.
constexpr int CRASH_CONTINUE_SEARCH = 0;
constexpr int CRASH_EXECUTE_HANDLER = 1;

enum class CrashFault {
    Unknown,
    AccessViolation,
    Misalignment,
    InPageError,
    StackOverflow,
    IllegalInstruction,
    PrivilegedInstruction,
    Breakpoint,
    SingleStep,
    IntDivideByZero,
    IntOverflow,
    FltDivideByZero,
    FltOverflow,
    FltUnderflow,
    FltInexactResult,
    FltInvalidOperation,
    FltSubscript,
    UncaughtException,
};

// Processor registers at the fault (x86-64; zero elsewhere).
struct CrashRegisters {
    uint64_t rax, rbx, rcx, rdx, rsi, rdi, rbp, rsp, rip, flags;
    uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    uint16_t cs, ds, ss, es, fs, gs;
};

constexpr int CRASH_MAX_FRAMES = 64;

struct CrashInfo {
    CrashFault fault = CrashFault::Unknown;
    // The signal (0 for an uncaught exception) and its si_code.
    int signal = 0;
    int code = 0;
    // The faulting instruction (for an uncaught exception: the frame that let it escape).
    uintptr_t address = 0;
    // The data address the fault was about (signals only).
    uintptr_t data_address = 0;
    bool has_registers = false;
    CrashRegisters registers{};
    // The text of an uncaught exception (a fatal log entry's message), or null.
    const char* exception_text = nullptr;
    // Return addresses of the stack, the faulting frame first (for a jump outside every module: the
    // caller that made it).
    const uintptr_t* frames = nullptr;
    int frame_count = 0;
};

using CrashFilterFunction = int (*)(const CrashInfo& info);

// Installs the signal handlers and the terminate hook, saving the ones they replace. False when they are
// installed already. program_folder (a system path) is where helper programs are looked for; null means
// the running program's folder.
bool InstallCrashHandlers(CrashFilterFunction filter, const char* program_folder = nullptr);
// Puts the saved handlers back; false when nothing was installed.
bool RestoreCrashHandlers();
bool CrashHandlersInstalled();
// Changes the folder helper programs are looked for in (a system path).
void SetCrashProgramFolder(const char* folder);
// Gives the calling thread its own alternate signal stack, so that its stack overflow is reported too.
// The installing thread has one already.
bool PrepareCrashStackForThread();

// --- helpers for the filter (async-signal-safe) ---

struct CrashModule {
    uintptr_t base;
    char path[256];
};
// Fills up to capacity modules in load order; -1 when there are more than capacity.
int CrashGetLoadedModules(CrashModule* modules, int capacity);
// The module holding an address: its base and path (not copied; valid for the process lifetime).
bool CrashFindModule(uintptr_t address, uintptr_t* base, const char** path);
// The function holding an address, from the module's dynamic symbols or, where the file has one, its own
// symbol table: the demangled name (valid until the next call) and its start address.
bool CrashFindSymbol(uintptr_t address, const char** name, uintptr_t* symbol_address);
// The system's description of a signal ("Segmentation fault"), or null.
const char* CrashSignalDescription(int signal);
// The path of the running program.
const char* CrashProgramPath();
// The part of a path after its last '/' or '\'.
const char* CrashBaseName(const char* path);

struct CrashTime {
    int year, month, day, hour, minute, second;
};
// The local time (the time zone offset is taken at installation).
CrashTime CrashLocalTime();

// A report file written with write(2); every "\n" becomes "\r\n" (text mode).
class cCrashFile {
public:
    bool Open(const char* name);
    bool IsOpen() const { return m_fd >= 0; }
    void Write(const char* text);
    void Close();

private:
    void Flush();
    int m_fd = -1;
    char m_buffer[1024];
    size_t m_used = 0;
};

// Writes a line to the debugger output (standard error).
void CrashDebugOutput(const char* text);
// Starts the helper program at a path relative to the program folder (backslashes allowed) when an
// executable regular file that only its owner can write is there; posix_spawn, no shell. True when started.
bool CrashStartProgram(const char* relative_path);

// Runs a step with a recovery point: a fault inside it returns false instead of ending the process.
bool CrashGuarded(void (*step)(void* argument), void* argument);

// A fixed text buffer that never allocates; appends are cut at the capacity.
class cCrashText {
public:
    explicit cCrashText(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) { Clear(); }
    void Clear();
    cCrashText& Text(const char* text);
    // Text cut to at most max characters.
    cCrashText& Text(const char* text, size_t max);
    // Upper-case hexadecimal with at least digits digits.
    cCrashText& Hex(uint64_t value, int digits);
    // Decimal with at least digits digits (zero-padded).
    cCrashText& Dec(int64_t value, int digits = 1);
    const char* Get() const { return m_buffer; }
    size_t Length() const { return m_length; }
    size_t Room() const { return m_capacity - 1 - m_length; }

private:
    char* m_buffer;
    size_t m_capacity;
    size_t m_length = 0;
};

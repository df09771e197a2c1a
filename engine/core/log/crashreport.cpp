/*
 * Turns a process fault into a text report and then starts a follow-up program. CrashSetup
 * installs CrashFilter, which hands the fault's CrashInfo to the registered callback,
 * WriteCrashReport; that function asks the describing functions for one section after another.
 * Fault, registers and stack frames are all built in g_report.text, so a returned string holds
 * only until the next description and must be written out first. Steps that look into the possibly
 * damaged process run through CrashGuarded, so a second fault costs one section and not the whole
 * report.
 */
#include "engine/core/log/crashreport.h"

#include "platform/system/directory.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using ReportCallback = int (*)(const CrashInfo& info);

// The reporter's state; the describing functions fill the one text buffer and return it.
struct ReportState {
    ReportCallback report_callback = nullptr;
    // True while the filter is installed: it prevents a second installation and tells
    // CrashExitRoutine that there are handlers to put back.
    bool previous_saved = false;
    char symbol_folder[260] = "";
    char text_buffer[1024] = "";
    cCrashText text{text_buffer, sizeof text_buffer};
    // The frame the next CrashStackWalk call will describe.
    int walk_index = 0;
    // Static storage keeps this table off the stack, which may have little room left after an
    // overflow.
    CrashModule modules[CRASH_MODULE_CAPACITY + 1];
};

ReportState g_report;

// Limits the length of the whole line up to the end of the symbol name, not the name alone: with
// 700 characters already written, 18 remain for the name.
constexpr size_t NAME_LIMIT = 718;
constexpr size_t EXCEPTION_TEXT_LIMIT = 400;

// Null when no module is found for the address or the module has no path. The fault line then
// prints a placeholder, while the stack walk ends.
const char* ModuleBaseName(uintptr_t address) {
    const char* path = nullptr;
    if (!CrashFindModule(address, nullptr, &path) || !path)
        return nullptr;
    return CrashBaseName(path);
}

// The system's text for a fault without a name in the table.
void AppendSystemText(const CrashInfo& info) {
    if (info.fault == CrashFault::UncaughtException) {
        g_report.text.Text("unhandled exception");
        // The cut keeps a long message from filling the 1024-byte buffer before the module and the
        // address are added.
        if (info.exception_text)
            g_report.text.Text(" \"").Text(info.exception_text, EXCEPTION_TEXT_LIMIT).Text("\"");
        return;
    }
    if (const char* description = CrashSignalDescription(info.signal))
        g_report.text.Text(description);
}

// ", name()+0012 byte(s)" or ", name "; false when the name had to be cut, which ends the text.
bool AppendSymbol(uintptr_t address, uintptr_t lookup, bool blank_without_displacement) {
    const char* name = nullptr;
    uintptr_t symbol = 0;
    // A missing symbol is no failure: the line simply goes without a name, and the result is still
    // true.
    if (!CrashFindSymbol(lookup, &name, &symbol))
        return true;
    g_report.text.Text(", ");
    const size_t room = g_report.text.Length() < NAME_LIMIT ? NAME_LIMIT - g_report.text.Length() : 0;
    if (std::strlen(name) > room) {
        g_report.text.Text(name, room);
        return false;
    }
    // Measured from the address itself, not from the lookup address. For a return address 0x401012
    // in a symbol starting at 0x401000 the lookup uses 0x401011, but the line shows the decimal
    // distance 18 as "+0018".
    const uintptr_t displacement = address - symbol;
    if (displacement != 0)
        g_report.text.Text(name).Text("()+").Dec(static_cast<int64_t>(displacement), 4).Text(" byte(s)");
    else
        g_report.text.Text(name).Text(blank_without_displacement ? " " : "");
    return true;
}

// Builds one line such as "qv.exe caused an EXCEPTION_ACCESS_VIOLATION in module qv.exe at
// 0033:00401012, name()+0018 byte(s)". It takes an untyped pointer because CrashGuarded calls it.
void DescribeFaultStep(void* argument) {
    const CrashInfo& info = *static_cast<const CrashInfo*>(argument);
    g_report.text.Clear();
    g_report.text.Text(CrashBaseName(CrashProgramPath())).Text(" caused an ");
    if (const char* name = CrashExceptionName(info.fault))
        g_report.text.Text(name);
    else
        AppendSystemText(info);
    g_report.text.Text(" in module ");
    const char* module = ModuleBaseName(info.address);
    g_report.text.Text(module ? module : "<UNKNOWN>");
    g_report.text.Text(" at ").Hex(info.registers.cs, 4).Text(":").Hex(info.address, 8);
    AppendSymbol(info.address, info.address, true);
}

// Carries the walk's input and outcome through CrashGuarded, whose own result tells only whether
// the step ran to its end.
struct WalkStep {
    const CrashInfo* info;
    bool described;
};

void StackWalkStep(void* argument) {
    auto* step = static_cast<WalkStep*>(argument);
    const CrashInfo& info = *step->info;
    step->described = false;
    if (g_report.walk_index >= info.frame_count)
        return;
    // The index moves on before the frame is examined, so a fault further down cannot make a later
    // call meet the same frame again.
    const int index = g_report.walk_index++;
    const uintptr_t pc = info.frames[index];
    if (pc == 0)
        return;
    // Return addresses point after the call; look them up inside it.
    const uintptr_t lookup = index == 0 ? pc : pc - 1;
    // A frame outside the known modules ends the walk, just as a zero address does, because
    // described stays false.
    const char* module = ModuleBaseName(lookup);
    if (!module)
        return;
    g_report.text.Clear();
    g_report.text.Hex(info.registers.cs, 4).Text(":").Hex(pc, 8).Text(" ").Text(module);
    AppendSymbol(pc, lookup, false);
    step->described = true;
}

struct ModuleStep {
    cCrashFile* file;
    int capacity;
};

void ListModulesStep(void* argument) {
    auto* step = static_cast<ModuleStep*>(argument);
    // A request above the table's size is cut to it: 1000 becomes 250. A smaller one is used as it
    // is.
    const int capacity = step->capacity < CRASH_MODULE_CAPACITY ? step->capacity : CRASH_MODULE_CAPACITY;
    const int count = CrashGetLoadedModules(g_report.modules, capacity);
    if (count < 0) {
        step->file->Write("Failed getting loaded modules for this process!\n");
        return;
    }
    char line_buffer[320];
    for (int i = 0; i < count; ++i) {
        cCrashText line(line_buffer, sizeof line_buffer);
        line.Text("   0x").Hex(g_report.modules[i].base, 8).Text(" - ").Text(g_report.modules[i].path).Text("\n");
        step->file->Write(line.Get());
    }
}

} // namespace

// The symbol folder is worked out here, while the process is healthy, because fetching the current
// directory builds a string; after a fault only the finished buffer is read.
void CrashSetup() {
    CrashHandlerInstall();
    CrashSetSymbolFolder(platform::GetCurrentDirectory().c_str());
}

// Calling this again sets the callback again but leaves an installed filter alone. If the
// installation failed, the next call tries once more.
void CrashHandlerInstall() {
    g_report.report_callback = WriteCrashReport;
    if (!g_report.previous_saved)
        g_report.previous_saved = InstallCrashHandlers(CrashFilter);
}

// Clearing the flag makes a second call do nothing and lets CrashHandlerInstall install the filter
// anew.
void CrashExitRoutine() {
    if (g_report.previous_saved) {
        RestoreCrashHandlers();
        g_report.previous_saved = false;
    }
}

int CrashFilter(const CrashInfo& info) {
    if (info.fault == CrashFault::StackOverflow) {
        CrashDebugOutput("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        CrashDebugOutput("EXCEPTION_STACK_OVERFLOW occurred");
        CrashDebugOutput("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    }
    if (!g_report.report_callback)
        return CRASH_CONTINUE_SEARCH;
    return g_report.report_callback(info);
}

int WriteCrashReport(const CrashInfo& info) {
    const CrashTime now = CrashLocalTime();
    cCrashFile file;
    // Without the file the sections are skipped, but the walk below still runs and the follow-up
    // program is still started.
    if (file.Open("crash.txt")) {
        char date_buffer[64];
        cCrashText date(date_buffer, sizeof date_buffer);
        // Month, day and the last two digits of the year, each padded to two: month 3, day 5, year
        // 2024 prints as "03-05-24".
        date.Text("Date: ").Dec(now.month, 2).Text("-").Dec(now.day, 2).Text("-").Dec(now.year % 100, 2);
        date.Text(" ").Dec(now.hour, 2).Text(":").Dec(now.minute, 2).Text(":").Dec(now.second, 2).Text("\n\n");
        file.Write(date.Get());
        CrashListModules(file);
        const char* fault = CrashDescribeFault(info);
        // The description is null when describing faulted; an empty text keeps the layout of the
        // report.
        file.Write(fault ? fault : "");
        file.Write("\n\n");
        const char* registers = CrashDescribeRegisters(info);
        file.Write(registers ? registers : "");
        file.Write("\n\nStack trace (DBGHELP.dll):\n");
    }
    CrashStackWalkReset();
    while (const char* frame = CrashStackWalk(info)) {
        if (file.IsOpen()) {
            file.Write(frame);
            file.Write("\n");
        }
    }
    // Closed before the program is started, so that program finds a finished file.
    file.Close();
    CrashStartProgram("bin\\mb.dll");
    return CRASH_EXECUTE_HANDLER;
}

void CrashListModules(cCrashFile& file, int capacity) {
    ModuleStep step{&file, capacity};
    // A fault part-way through leaves the lines already written in place and adds the failure
    // message after them.
    if (!CrashGuarded(ListModulesStep, &step))
        file.Write("Failed getting loaded modules for this process!\n");
    file.Write("\n");
}

const char* CrashDescribeFault(const CrashInfo& info) {
    // The cast only satisfies the untyped argument; DescribeFaultStep turns it back into a const
    // reference and changes nothing.
    if (!CrashGuarded(DescribeFaultStep, const_cast<CrashInfo*>(&info)))
        return nullptr;
    return g_report.text.Get();
}

// Needs no CrashGuarded: it prints register values already stored in info and follows none of them
// as an address.
const char* CrashDescribeRegisters(const CrashInfo& info) {
    if (!info.has_registers)
        return nullptr;
    const CrashRegisters& r = info.registers;
    g_report.text.Clear();
    g_report.text.Text("RAX=").Hex(r.rax, 16).Text("  RBX=").Hex(r.rbx, 16).Text("  RCX=").Hex(r.rcx, 16);
    g_report.text.Text("  RDX=").Hex(r.rdx, 16).Text("  RSI=").Hex(r.rsi, 16).Text("\n");
    g_report.text.Text("RDI=").Hex(r.rdi, 16).Text("  RBP=").Hex(r.rbp, 16).Text("  RSP=").Hex(r.rsp, 16);
    g_report.text.Text("  RIP=").Hex(r.rip, 16).Text("  FLG=").Hex(r.flags, 8).Text("\n");
    g_report.text.Text("R8=").Hex(r.r8, 16).Text("   R9=").Hex(r.r9, 16).Text("   R10=").Hex(r.r10, 16);
    g_report.text.Text("  R11=").Hex(r.r11, 16).Text("\n");
    g_report.text.Text("R12=").Hex(r.r12, 16).Text("  R13=").Hex(r.r13, 16).Text("  R14=").Hex(r.r14, 16);
    g_report.text.Text("  R15=").Hex(r.r15, 16).Text("\n");
    g_report.text.Text("CS=").Hex(r.cs, 4).Text("   DS=").Hex(r.ds, 4).Text("  SS=").Hex(r.ss, 4);
    g_report.text.Text("  ES=").Hex(r.es, 4).Text("   FS=").Hex(r.fs, 4).Text("  GS=").Hex(r.gs, 4);
    return g_report.text.Get();
}

void CrashStackWalkReset() {
    g_report.walk_index = 0;
}

// Null has several causes that the caller cannot tell apart: no frames left, a zero address, an
// address outside the known modules, or a fault during the step. Each of them ends the loop in
// WriteCrashReport.
const char* CrashStackWalk(const CrashInfo& info) {
    WalkStep step{&info, false};
    if (!CrashGuarded(StackWalkStep, &step) || !step.described)
        return nullptr;
    return g_report.text.Get();
}

const char* CrashExceptionName(CrashFault fault) {
    switch (fault) {
    case CrashFault::AccessViolation:
        return "EXCEPTION_ACCESS_VIOLATION";
    case CrashFault::Misalignment:
        return "EXCEPTION_DATATYPE_MISALIGNMENT";
    case CrashFault::InPageError:
        return "EXCEPTION_IN_PAGE_ERROR";
    case CrashFault::StackOverflow:
        return "EXCEPTION_STACK_OVERFLOW";
    case CrashFault::IllegalInstruction:
        return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case CrashFault::PrivilegedInstruction:
        return "EXCEPTION_PRIV_INSTRUCTION";
    case CrashFault::Breakpoint:
        return "EXCEPTION_BREAKPOINT";
    case CrashFault::SingleStep:
        return "EXCEPTION_SINGLE_STEP";
    case CrashFault::IntDivideByZero:
        return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case CrashFault::IntOverflow:
        return "EXCEPTION_INT_OVERFLOW";
    case CrashFault::FltDivideByZero:
        return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
    case CrashFault::FltOverflow:
        return "EXCEPTION_FLT_OVERFLOW";
    case CrashFault::FltUnderflow:
        return "EXCEPTION_FLT_UNDERFLOW";
    case CrashFault::FltInexactResult:
        return "EXCEPTION_FLT_INEXACT_RESULT";
    case CrashFault::FltInvalidOperation:
        return "EXCEPTION_FLT_INVALID_OPERATION";
    // POSIX reports a subscript out of range among the floating-point fault codes, hence the array
    // bounds name for this kind.
    case CrashFault::FltSubscript:
        return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    default:
        return nullptr;
    }
}

// Copies the path character by character, turning slashes into backslashes: "C:/game" gives
// "C:\game\dbg" and "C:\" gives "C:\dbg". A null or empty start gives "\dbg".
void CrashSetSymbolFolder(const char* start_directory) {
    cCrashText folder(g_report.symbol_folder, sizeof g_report.symbol_folder);
    for (const char* p = start_directory; p && *p; ++p) {
        const char c[2] = {*p == '/' ? '\\' : *p, '\0'};
        folder.Text(c);
    }
    const size_t length = folder.Length();
    folder.Text(length > 0 && g_report.symbol_folder[length - 1] == '\\' ? "dbg" : "\\dbg");
}

const char* CrashSymbolFolder() {
    return g_report.symbol_folder;
}

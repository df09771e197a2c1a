// The crash report: when the process faults (an access violation, a stack overflow, an uncaught
// exception such as a fatal log entry), "crash.txt" is written into the current directory with the
// date, the loaded modules, the fault, the registers and a stack trace; then the crash reporter program
// "bin\mb.dll" is started when it exists beside the program, and the process ends.
//
// Installed by the static set-up (CrashSetup) before anything else; CrashExitRoutine, registered first
// among the exit routines, puts the previous handlers back last. Everything from CrashFilter on runs
// after a fault and uses only the platform's async-signal-safe helpers and process-wide buffers.
#pragma once

#include "platform/system/crash.h"

constexpr int CRASH_MODULE_CAPACITY = 250;

// The static initialiser: CrashHandlerInstall, then the symbol folder from the current directory.
void CrashSetup();
// Sets the report callback and installs the filter when it is not installed yet.
void CrashHandlerInstall();
// The exit routine: puts back the handlers that were there before the filter.
void CrashExitRoutine();

// The filter: a notice for a stack overflow, then the report callback; its result, or
// CRASH_CONTINUE_SEARCH without a callback.
int CrashFilter(const CrashInfo& info);
// Writes "crash.txt", starts the reporter program and returns CRASH_EXECUTE_HANDLER.
int WriteCrashReport(const CrashInfo& info);

// The module lines and an empty line; "Failed getting loaded modules for this process!" when there are
// more than capacity modules.
void CrashListModules(cCrashFile& file, int capacity = CRASH_MODULE_CAPACITY);
// The fault line, or null when a fault occurs while describing.
const char* CrashDescribeFault(const CrashInfo& info);
// The register lines, or null without registers.
const char* CrashDescribeRegisters(const CrashInfo& info);
// Restarts the walk at the faulting frame.
void CrashStackWalkReset();
// The next frame's line, or null at the end of the walk.
const char* CrashStackWalk(const CrashInfo& info);
// The name printed for a fault kind; null for kinds without a name.
const char* CrashExceptionName(CrashFault fault);

// The symbol folder: the start directory followed by "\dbg" (no second backslash after a root).
void CrashSetSymbolFolder(const char* start_directory);
const char* CrashSymbolFolder();

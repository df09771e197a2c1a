// Termination requests from outside: SIGTERM (a desktop session or a service manager ending the program),
// SIGINT, SIGHUP (the terminal closed, a logout), SIGQUIT, and SIGUSR1, SIGUSR2 and SIGALRM, which nothing
// in the program uses and which would otherwise end it without its exit steps. The handler only raises a
// flag; the window layer turns it into WM_QUIT, so the program leaves its loop and runs its exit steps
// (the game's save among them) without asking anyone.
//
// A load keeps the loop from running for as long as it takes, so a watch stands behind the flag: when
// the process has not ended TERMINATION_GRACE_SECONDS after the signal, the watch ends it by that signal
// (with a line on standard error). The grace counts the main thread's time less what it spent waiting for
// a CPU, so a program starved by a busy machine still gets its exit steps; it never runs on past
// TERMINATION_LIMIT_SECONDS on the wall clock. Files the program writes are replaced whole, so an end in
// the middle of a save leaves the last one.
//
// SIGPIPE is ignored: a write to a pipe whose reader has gone (standard error read by a launcher that
// ended) fails and is dropped by its writer. Programs the game starts get the default back.
#pragma once

#include <csignal>

constexpr int TERMINATION_GRACE_SECONDS = 5;
constexpr int TERMINATION_LIMIT_SECONDS = 60;
constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

// Installs the handler for the termination signals, ignores SIGPIPE and starts the watch.
void InstallTerminationHandler();
// A termination signal has arrived.
bool TerminationRequested();
// Raises the flag as the signal would (tests).
void RequestTermination();

// Termination requests from outside: SIGTERM (a desktop session or a service manager ending the program)
// and SIGINT. The handler only raises a flag; the window layer turns it into WM_QUIT, so the program
// leaves its loop and runs its exit steps without asking anyone.
//
// A load keeps the loop from running for as long as it takes, so a watch stands behind the flag: when
// the process has not ended TERMINATION_GRACE_SECONDS after the signal, the watch ends it by that signal
// (with a line on standard error). Files the program writes are replaced whole, so an end in the middle
// of a save leaves the last one.
#pragma once

constexpr int TERMINATION_GRACE_SECONDS = 5;

// Installs the handler for both signals and starts the watch.
void InstallTerminationHandler();
// A termination signal has arrived.
bool TerminationRequested();
// Raises the flag as the signal would (tests).
void RequestTermination();

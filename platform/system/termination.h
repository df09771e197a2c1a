// Termination requests from outside: SIGTERM (a desktop session or a service manager ending the program)
// and SIGINT. The handler only raises a flag; the window layer turns it into WM_QUIT, so the program
// leaves its loop and runs its exit steps without asking anyone.
#pragma once

// Installs the handler for both signals.
void InstallTerminationHandler();
// A termination signal has arrived.
bool TerminationRequested();
// Raises the flag as the signal would (tests).
void RequestTermination();

// The program's signal handlers while it owns the terminal (the DOS
// program's interrupt vectors).
//
// Handlers only note what arrived and wake the key wait through a pipe; the
// device acts on it in its key loop, where ending is a plain ProgramEnd and
// the terminal is given back on the way out:
// - SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, and every other signal whose default
//   action ends the process (SIGUSR1, SIGALRM, SIGXCPU, the real-time
//   signals, ...), end the program with 128 + the signal;
// - SIGINT is the Break key, as Ctrl-C typed in raw mode is;
// - SIGTSTP stops the program with the terminal given back, SIGCONT has the
//   terminal taken again and repainted, SIGWINCH has the size checked again.
// - SIGXFSZ is ignored, so that a write beyond the file-size limit fails with
//   EFBIG and is reported like any failed write.
// A signal that was ignored when the program started (nohup, a shell without
// job control) stays ignored, and one that something in the process already
// handles keeps its handler.
//
// Crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS and,
// where it exists, SIGEMT) cannot wait for the key loop: their handler
// writes the prepared restore bytes, puts back the saved terminal settings
// (both async-signal-safe), then hands the signal to the handler that was
// there before.
#pragma once

#include <termios.h>

#include <string_view>

#include "terminal/terminal_port.h"

// Makes the wake-up pipe (once) and installs the handlers. False with errno
// set when the pipe cannot be made.
bool InstallTerminalSignals();

// Puts back the handlers found at installation.
void RemoveTerminalSignals();

// Whether SIGTSTP was not ignored at start: the program may stop itself.
bool JobControlAvailable();

// The end of the wake-up pipe to wait on beside the terminal.
int SignalWakeDescriptor();

// What arrived since the last call; empties the pipe.
PendingSignals TakePendingSignals();

// For SIGTSTP: lets the default stop happen, or catches it again.
void UseDefaultStopAction(bool useDefault);

// What a crash does to the terminal: `bytes` (at most 255 of them) written
// to `fd`, then `settings` put back. Forgotten with ForgetCrashRestore.
void PrepareCrashRestore(int fd, const termios& settings, std::string_view bytes);
void ForgetCrashRestore();

// The terminal device: shows the screen memory on the controlling terminal
// and turns what the terminal sends into PC key codes.
//
// Each wait for a key sends one frame (only what changed since the last),
// then waits on the terminal and the signal pipe. The 80 x 25 screen stands
// at the top left of a larger terminal; a smaller one shows a one-line notice
// until it is resized to fit, while keys are still read. Every resize, and a
// return from a stop (Ctrl-Z, SIGTSTP), repaints the whole screen.
//
// Ends: the device gives the terminal back exactly as it was found on every
// way out (ESC, a message, a runtime error, Ctrl-C, an ending signal, an
// exception) and leaves the console's closing text standing on the normal
// screen. Ctrl-C is the Break key. SIGTERM, SIGHUP, SIGQUIT and SIGPIPE end
// the program with status 128 + the signal, without a closing text; a
// terminal that goes away (end of input) ends it as SIGHUP would.
//
// Around the launcher: Suspend gives the user's terminal state back exactly
// (settings, modes, cursor shown, alternate screen left, the signal handlers
// found at start); Resume takes raw mode and the handlers back but not the
// alternate screen, which is entered again only when a frame is next shown,
// so the closing text after the launcher stands where the launcher left the
// cursor.
#pragma once

// Opens the controlling terminal, attaches it as the console device, runs
// `program` and restores the terminal; returns the program's exit status.
// Without a terminal it reports so on standard error and returns 1.
int RunOnTerminal(int (*program)());

// The terminal device: shows the screen memory on the controlling terminal
// and turns what the terminal sends into PC key codes.
#pragma once

// Opens the controlling terminal, attaches it as the console device, runs
// `program` and restores the terminal; returns the program's exit status.
// Without a terminal it reports so on standard error and returns non-zero.
int RunOnTerminal(int (*program)());

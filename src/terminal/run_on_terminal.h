// The program on the controlling terminal: the terminal device over the tty
// port, attached as the console device for as long as the program runs.
#pragma once

// Opens the controlling terminal, attaches it as the console device, runs
// `program` and restores the terminal; returns the program's exit status.
// Without a terminal it reports so on standard error and returns 1.
int RunOnTerminal(int (*program)());

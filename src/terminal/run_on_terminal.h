// The program on the controlling terminal: the terminal device over the tty
// port, attached as the console device for as long as the program runs.
#pragma once

#include <functional>

// Opens the controlling terminal, attaches it as the console device, runs
// `program` and returns its exit status. `program` gives the terminal back
// by closing the console (CloseConsole) on every way it returns, as
// RunFstarter does, so the terminal is closed once; only an exception that
// escapes `program` is closed here, before it goes on. Without a terminal,
// or on one whose terminfo entry cannot place the cursor (TERM=dumb), it
// reports so on standard error and returns 1, the terminal untouched.
int RunOnTerminal(const std::function<int()>& program);

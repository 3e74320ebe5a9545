// A program in a forked child on a pseudo-terminal of its own, the test
// playing the terminal: what the terminal code does on a real tty (the
// modes, the first frame, the hand-over to a launcher) needs one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The terminal's end of a fresh pseudo-terminal and the name of the
// program's end; `master` -1 when the machine has none, the test then ended
// as by MissingTool.
struct PseudoTerminal {
  int master = -1;
  std::string slaveName;
};
PseudoTerminal OpenPseudoTerminal();

// In the child: a session of its own with the program's end as its
// controlling terminal, and without the terminal's end, so that the
// terminal hangs up when the test lets go of it. Returns the program's end;
// exits with status 90 when it cannot be had.
int TakePseudoTerminal(const PseudoTerminal& terminal);

// Plays the terminal's part until the child closes its end or 10 seconds
// have passed: answers every cursor position query with `cursorReport`,
// types `typed` once what has come satisfies `ready`, and returns all that
// came.
std::string PlayTerminal(int master, const std::function<bool(const std::string&)>& ready,
                         std::string_view typed, std::string_view cursorReport);

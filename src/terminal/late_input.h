// Input still on its way when the terminal is given away (at the exit, at
// Ctrl-Z, before the launcher): keys typed during the exit, and the answer to
// the question that finds where that input ends. Left in the terminal it
// would reach the shell or the launcher as typed text (ESC[30;1R at bash's
// prompt).
//
// The terminal is asked for its cursor position and then for its device
// attributes; it answers in order, after every byte it sent before, so the
// device attributes' answer (ESC [ ? ... c) marks the end of all of it. The
// wait ends as soon as that answer is read, or after the patience given (a
// terminal may never answer); then everything read and everything still
// queued is thrown away.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int kLateInputPatience = 1000;  // milliseconds

// What a terminal sent after it was asked.
struct TerminalReply {
  bool answered = false;  // the device attributes' answer came in time
  std::string bytes;      // everything read, the answers among it; it may go past the end of
                          // the device attributes' answer (keys typed just after)
};

// Writes `questions` and then the device attributes' question on `terminal`
// (in raw mode), and reads until that answer or the end of `patienceMs`.
// Nothing is thrown away: the start's check of the terminal (the width of
// ambiguous glyphs, terminal/ambiguous_width.h) asks this way too, and keys
// typed meanwhile are the program's. Not answered also when the questions
// could not be written. With the signals' wake-up descriptor `wake`, an
// ending signal ends the wait at once, and stays pending
// (terminal/terminal_signals.h).
TerminalReply AskTerminal(int terminal, std::string_view questions,
                          int patienceMs = kLateInputPatience, int wake = -1);

// Asks, waits and throws away on `terminal` (in raw mode). True when the
// answer arrived in time; false also when the question could not be written,
// or an ending signal ended the wait (with `wake`, as for AskTerminal).
bool DrainLateInput(int terminal, int patienceMs = kLateInputPatience, int wake = -1);

// Just past the first device attributes' answer in `seen`; npos while there
// is none.
std::size_t EndOfDeviceAttributes(std::string_view seen);

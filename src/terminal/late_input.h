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
// For a terminal that left the question sent with the first frame
// unanswered: it will not answer this one either, and the exit should not
// stand a second on it.
inline constexpr int kUnansweredPatience = 50;  // milliseconds

// The device attributes' question; every terminal that answers questions
// answers this one, after everything it sent before.
inline constexpr std::string_view kAttributesQuestion = "\x1b[c";

// What giving the terminal back waits for: the answers still owed to
// questions asked earlier (the one sent with the first frame, while it is on
// its way), besides the answer to the question asked then, and how long.
struct LateInputWait {
  int patienceMs = kLateInputPatience;
  int owedEarlier = 0;
};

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
// could not be written. `owedEarlier` answers to questions asked before come
// first, and are waited for too. With the signals' wake-up descriptor
// `wake`, an ending signal ends the wait at once, and stays pending
// (terminal/terminal_signals.h).
TerminalReply AskTerminal(int terminal, std::string_view questions,
                          int patienceMs = kLateInputPatience, int owedEarlier = 0, int wake = -1);

// Asks, waits and throws away on `terminal` (in raw mode). True when the
// answer arrived in time; false also when the question could not be written,
// or an ending signal ended the wait (with `wake`, as for AskTerminal).
bool DrainLateInput(int terminal, LateInputWait wait = {}, int wake = -1);

// Just past the first device attributes' answer in `seen`; npos while there
// is none.
std::size_t EndOfDeviceAttributes(std::string_view seen);

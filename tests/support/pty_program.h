// A program run on a fresh pseudo-terminal, in a child process whose
// controlling terminal it is, with the test as the terminal: it answers the
// program's questions (support/terminal_answers.h), types keys once the
// first frame has ended (the cursor shown), and records every byte the
// program sends, until the program lets go of the terminal.
#pragma once

#include <string>
#include <string_view>

struct PtyRun {
  int status = -1;
  std::string terminal;  // everything the program sent to the terminal
  std::string error;     // its standard error
};

struct PtyTerminal {
  const char* term = "xterm-256color";
  const char* locale = "C.UTF-8";  // LC_ALL and LANG
  const char* noColour = nullptr;  // NO_COLOR; nullptr: unset
  std::string_view typed = "x";
  int columns = 80;
  int rows = 25;
  int answerDelayMs = 0;  // how long the terminal takes to answer, as over a long link
  // The environment's colour settings, unset unless given: the test's own
  // terminal must not decide the palette.
  const char* colourTerm = nullptr;  // COLORTERM
  const char* palette = nullptr;     // FSTARTER_PALETTE
  // East-Asian ambiguous glyphs two columns wide (xterm -cjk_width), where
  // the terminal says the cursor went.
  bool ambiguousWide = false;
  bool answers = true;  // false: the terminal answers no question
  // The key typed once the first frame is in and the answers are out, as a
  // person types: after the terminal's answers, which take microseconds.
  // false: at once after the first frame, before its answers.
  bool typedAfterAnswers = false;
};

// Runs `program` through RunOnTerminal; its status is the run's. Without a
// pseudo-terminal the test fails under CI (MissingTool) and the run is empty.
PtyRun RunOnPty(int (*program)(), const PtyTerminal& terminal = {});

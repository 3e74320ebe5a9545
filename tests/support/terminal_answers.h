// A terminal's answers to what a program asks it, for tests that play the
// terminal on a pseudo-terminal: the cursor position (ESC [ 6 n) and the
// device attributes (ESC [ c), in the order asked, as a terminal answers.
// The program asks both before it gives the terminal away and waits for the
// second; a test terminal that did not answer would cost every exit its
// whole wait. At the start, under UTF-8, it asks where the cursor went after
// one box-drawing character (terminal/ambiguous_width.h).
//
// The position is where the cursor stands on a model terminal
// (support/vt_screen.h) that plays everything the program sent before the
// question, with ambiguous glyphs one column wide or two.
#pragma once

#include <string>
#include <string_view>

#include "support/vt_screen.h"

class TerminalAnswers {
 public:
  explicit TerminalAnswers(int columns = 80, int rows = 25, bool ambiguousWide = false)
      : screen_(columns, rows, ambiguousWide) {}

  // The answers to the questions that `output` (what the program wrote since
  // the last call) completes; a question cut between two calls is answered
  // once its end arrives.
  std::string To(std::string_view output);
  int Asked() const { return asked_; }

 private:
  VtScreen screen_;
  std::string pending_;  // not yet played: what may be the start of a question or a sequence
  int asked_ = 0;
};

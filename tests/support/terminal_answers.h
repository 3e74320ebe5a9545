// A terminal's answers to what a program asks it, for tests that play the
// terminal on a pseudo-terminal: the cursor position (ESC [ 6 n) and the
// device attributes (ESC [ c), in the order asked, as a terminal answers.
// The program asks both before it gives the terminal away and waits for the
// second; a test terminal that did not answer would cost every exit its
// whole wait.
#pragma once

#include <string>
#include <string_view>

class TerminalAnswers {
 public:
  // The answers to the questions that `output` (what the program wrote since
  // the last call) completes; a question cut between two calls is answered
  // once its end arrives.
  std::string To(std::string_view output);
  int Asked() const { return asked_; }

 private:
  std::string tail_;
  int asked_ = 0;
};

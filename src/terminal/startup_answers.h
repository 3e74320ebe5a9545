// The answers to the questions sent with the first frame, taken whenever
// they come: the width the terminal gives box drawing (under UTF-8,
// terminal/ambiguous_width.h) and the device attributes' answer, which says
// that the terminal answers at all.
//
// Nothing waits for them: a serial console, a `script` or `expect` wrapper
// and some embedded terminals never answer, and the first frame would stand
// a second behind the question. The bytes read are also the key decoder's,
// which drops both answers as sequences it does not know; this only looks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class StartupAnswers {
 public:
  // Bytes as read from the terminal after the questions were sent.
  void Take(std::string_view bytes);
  // The device attributes' answer has come: everything the terminal was
  // asked is answered.
  bool Answered() const { return answered_; }
  // The columns the box-drawing character took, once answered and where the
  // terminal said.
  std::optional<int> WidthColumns() const { return columns_; }
  // The terminal told colour 19 of the 256-colour palette (kColourQuestion).
  bool ToldColour() const { return toldColour_; }

 private:
  std::string seen_;  // what came before the answer's end, its tail only
  bool answered_ = false;
  std::optional<int> columns_;
  bool toldColour_ = false;
};

// The question for the colour of palette entry 19 (OSC 4), whose answer
// (ESC ] 4 ; 19 ; rgb:... BEL) only a terminal with the 256-colour palette
// gives; the others ignore it.
inline constexpr std::string_view kColourQuestion = "\x1b]4;19;?\x07";

// The width a terminal gives the glyphs of East-Asian ambiguous width, found
// out at the start under a UTF-8 locale.
//
// Terminals set up for Chinese, Japanese or Korean (xterm -cjk_width,
// mlterm -a 2, a VTE profile with ambiguous width "wide") draw those glyphs
// two columns wide: every box-drawing character, and every other CP437
// glyph above 127, would push the rest of its row right and the screen
// would break. Such a terminal gets the whole plain-ASCII drawing, as a
// terminal without UTF-8 does.
//
// The check: one box-drawing character written on row 2 of the cleared
// full screen (an answer on row 1, ESC [ 1 ; 2 R, reads as Shift+F3 when it
// comes too late) and the question where the cursor went, with the device
// attributes' question after it to mark the end of the answers
// (terminal/late_input.h). The first frame then draws over the character.
// A terminal that does not answer in time is taken to draw it one column
// wide, as nearly all do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Row 2, column 1, U+2500 (a horizontal line) in UTF-8, then where is the cursor.
inline constexpr std::string_view kWidthQuestion = "\x1b[2;1H\xe2\x94\x80\x1b[6n";

struct WidthAnswer {
  std::optional<int> columns;  // what the character took; none: no answer
  std::string rest;            // what else the terminal sent: keys typed meanwhile
};

// The answer in what the terminal sent after kWidthQuestion (and the device
// attributes' question): the cursor's place on row 2, and the bytes that are
// neither that answer nor the device attributes'.
WidthAnswer ReadWidthAnswer(std::string_view reply);

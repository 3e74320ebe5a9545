// A small model of an ANSI terminal for tests of what the frame writer sends:
// it plays the bytes (cursor moves, SGR colours and reverse video, UTF-8, the
// deferred wrap at the last column) onto a grid, so a test can compare the
// grid with the screen memory instead of comparing escape sequences.
// Character sets as a VT100 has them: G0 and G1 both ASCII at first, set by
// ESC ( and ESC ), shifted by SI and SO; a character drawn while the set in
// use is the line-drawing one (ESC ( 0) is kept as sent, with a mark. A byte
// that is no UTF-8 shows as U+FFFD, as in a UTF-8 terminal. ESC 7 and ESC 8
// save and restore the cursor with its colours and character sets, as DECSC
// and DECRC do; CSI K erases to the end of the line, CSI n X n cells, and
// CSI J, 1 J and 2 J from the cursor, up to it and all, in
// the background set (as terminfo's bce has it); CSI n b repeats the glyph
// drawn just before (anything else between is a fault, kept in Unknown); a
// tab goes to the next stop of every 8 columns; CSI t;b r sets the scroll
// region (and puts the cursor at the top left), CSI n S and CSI n T scroll
// it up and down, a line that comes in at the bottom blank in the background
// set, one at the top in the default colours (as tmux 3.3 has them).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VtCell {
  char32_t glyph = U' ';
  int fore = -1;  // ANSI 0-15 after bold is folded in, or 16-255 (SGR 38;5); -1 the default
  int back = -1;
  bool blink = false;
  bool reverse = false;
  bool lineDrawing = false;  // the glyph is a character of the line-drawing set
};

class VtScreen {
 public:
  // `ambiguousWide`: East-Asian ambiguous glyphs take two columns, as in
  // xterm -cjk_width; here every glyph beyond ASCII but braille (all of
  // CP437's above 127 are ambiguous or wide), the second column a blank.
  VtScreen(int columns, int rows, bool ambiguousWide = false);

  void Play(std::string_view bytes);

  const VtCell& At(int column, int row) const;  // from 1
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorShown() const { return cursorShown_; }
  int Bells() const { return bells_; }
  // Sequences the model does not know, as text, for failure messages.
  const std::vector<std::string>& Unknown() const { return unknown_; }

  // The PC colour (0-15 or 0-7) of a colour index, -1 for the default: one
  // of the 16 ANSI colours, or an index of the 256-colour cube or grey ramp
  // that shows a VGA colour (each of red, green and blue within 10 of it, as
  // xterm's palette has them); -2 for an index that shows none.
  static int PcColour(int index);
  // The VGA's own colour of a PC colour 0-15, as 0xRRGGBB.
  static std::uint32_t VgaRgb(int pc);
  // What xterm's 256-colour palette shows for an index 16-255, as 0xRRGGBB.
  static std::uint32_t CubeRgb(int index);

 private:
  void Put(char32_t glyph);
  void Control(std::string_view params, char final);
  void Select(std::string_view params);
  void Scroll(int lines);           // up; down where negative
  void Erase(int from, int count);  // cells of the cursor's row, from column `from`

  int columns_, rows_;
  bool ambiguousWide_;
  std::vector<VtCell> cells_;
  int column_ = 1, row_ = 1;
  bool wrapPending_ = false;
  bool cursorShown_ = true;
  int bells_ = 0;
  int fore_ = -1, back_ = -1;
  bool bold_ = false, blink_ = false, reverse_ = false;
  char g0_ = 'B', g1_ = 'B';  // the character sets designated
  bool shifted_ = false;      // SO: G1 in use
  bool hasLast_ = false;      // a glyph was drawn just before: CSI b repeats it
  char32_t last_ = U' ';
  int top_ = 1, bottom_ = 0;  // the scroll region; bottom_ 0: the last row
  struct Saved {
    int column = 1, row = 1;
    int fore = -1, back = -1;
    bool bold = false, blink = false, reverse = false;
    char g0 = 'B', g1 = 'B';
    bool shifted = false;
  } saved_;
  std::vector<std::string> unknown_;
};

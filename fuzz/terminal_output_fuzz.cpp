// The frame writer on arbitrary changes of the screen memory.
//
// Each frame's bytes are played on the model terminal of the tests; the
// property: the terminal shows the screen memory (the check of
// support/terminal_shows.h: glyphs, colours, cursor, no unknown sequence),
// one bell per beep (at most three a frame), and a frame of an unchanged
// screen sends nothing. With a side panel the terminal also shows the
// panel's cells right of the screen, cut to the room, and blanks elsewhere
// there (FirstPanelDifference).
//
// The input: one byte of set-up (the output style in the low three bits:
// colours, bold, line drawing in G0, ASCII, line drawing in G1 with enacs,
// monochrome, the VGA palette; the terminal's width in the fourth; a side panel in the
// fifth; every operation of an entry (repeat, erase in the background, tabs,
// a scroll region) in the sixth; the terminal's size told to the writer in
// the seventh), then operations: runs of cells written, blanks, a block of
// rows moved by a line, cursor moves and shapes, beeps, the terminal written
// over by someone else, and frames; with a panel also runs of panel cells
// (any code point) and the panel laid out anew, larger or smaller than the
// room, or hidden. Nothing below the screen's rows changes colour either.
#include <algorithm>
#include <array>
#include <string>

#include "console/cp437.h"
#include "console/screen_memory.h"
#include "fuzz_support.h"
#include "support/terminal_shows.h"
#include "support/vt_screen.h"
#include "terminal/terminal_output.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

OutputStyle StyleNumber(int n) {
  OutputStyle style;
  switch (n) {
    case 1:
      style.brightCodes = false;
      break;
    case 2:
      style.glyphs = FallbackGlyphs("``aaffggjjkkllmmnnooqqssttuuvvwwxxyyzz{{||}}~~00");
      style.enterLineDrawing = "\x1b(0";
      style.leaveLineDrawing = "\x1b(B";
      style.brightCodes = false;
      break;
    case 3:
      style.glyphs = FallbackGlyphs("");
      break;
    case 4:  // the line-drawing set in G1, enabled by enacs, as tmux and screen have it
      style.glyphs = FallbackGlyphs("``aaffggjjkkllmmnnooqqssttuuvvwwxxyyzz{{||}}~~00");
      style.enterLineDrawing = "\x0e";
      style.leaveLineDrawing = "\x0f";
      style.enableLineDrawing = "\x1b(B\x1b)0";
      break;
    case 5:
      style.monochrome = true;
      break;
    case 6:
      style.palette = Palette::Vga;
      break;
    default:
      break;
  }
  return style;
}

// ASCII (controls too), braille, box drawing, or any code point at all.
char32_t PanelGlyphFrom(Input& input) {
  switch (input.Next() % 4) {
    case 0:
      return input.Next() % 0x80;
    case 1:
      return char32_t{0x2800} + input.Next();
    case 2:
      return char32_t{0x2500} + input.Next() % 0xA0;
    default: {
      const char32_t high = input.Next();
      const char32_t middle = input.Next();
      return ((high << 16) | (middle << 8) | input.Next()) % 0x110000;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Input input(data, size);
  const std::uint8_t setUp = input.Next();
  OutputStyle style = StyleNumber(setUp & 7);
  if ((setUp & 32) != 0) style.operations = {true, true, true, true};
  const Colours colours = style.monochrome ? Colours::Monochrome : Colours::Pc;
  const bool withPanel = (setUp & 16) != 0;
  const int width = withPanel ? 116 : (setUp & 8) != 0 ? 100 : kScreenColumns;
  const bool utf8 = style.glyphs[0xC4].length > 1;  // the box drawing as UTF-8
  const PanelRoom room = withPanel
                             ? PanelRoom{width - kScreenColumns - kPanelGap, kScreenRows + 5, utf8}
                             : PanelRoom{};
  ScreenMemoryRecord screen;
  SidePanelRecord panel;
  SentFrame sent;
  VtScreen terminal(width, kScreenRows + 5);
  if ((setUp & 64) != 0) {
    sent.terminalColumns = terminal.Columns();
    sent.terminalRows = terminal.Rows();
  }
  int bellsExpected = 0;
  int frames = 0;

  auto frame = [&] {
    ++frames;
    std::string out;
    AppendFrame(screen, panel, room, style, sent, out);
    terminal.Play(out);
    std::string difference =
        FirstDifference(terminal, screen, style.glyphs, CursorCompared::Yes, colours);
    if (difference.empty()) difference = FirstPanelDifference(terminal, panel, room, colours);
    FuzzCheck(difference.empty(), difference.c_str());
    for (int row = kScreenRows + 1; row <= terminal.Rows(); ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {  // beyond: the panel's check
        FuzzCheck(terminal.At(column, row).back == -1, "a colour below the screen");
      }
    }
    out.clear();
    AppendFrame(screen, panel, room, style, sent, out);
    FuzzCheck(out.empty(), "a frame of an unchanged screen sends nothing");
  };

  // A bounded number of frames keeps each run short; long inputs add edits.
  constexpr int kMostFrames = 32;
  while (!input.Done() && frames < kMostFrames) {
    int operation = input.Next() % (withPanel ? 11 : 9);
    if (!withPanel && operation == 8) operation = 10;
    switch (operation) {
      case 0:
      case 1:
      case 2: {  // a run of cells in one colour
        const int column = 1 + input.Next() % kScreenColumns;
        const int row = 1 + input.Next() % kScreenRows;
        const int length = 1 + input.Next() % 16;
        const std::uint8_t attribute = input.Next();
        for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
          screen.At(c, row) = {input.Next(), attribute};
        }
        break;
      }
      case 3: {  // blanks: only their background shows
        static constexpr std::array<std::uint8_t, 3> kBlanks = {' ', 0, 255};
        const int column = 1 + input.Next() % kScreenColumns;
        const int row = 1 + input.Next() % kScreenRows;
        const int length = 1 + input.Next() % 80;
        const std::uint8_t attribute = input.Next();
        const std::uint8_t blank = kBlanks[input.Next() % kBlanks.size()];
        for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
          screen.At(c, row) = {blank, attribute};
        }
        break;
      }
      case 4:  // the cursor, sometimes off the screen
        screen.cursorStart = (input.Next() & 1) != 0 ? 0x20 : 6;
        screen.cursorColumn = input.Next() % 90;
        screen.cursorRow = input.Next() % 30;
        break;
      case 5: {
        const int beeps = input.Next() % 5;
        screen.beepCount += static_cast<std::uint64_t>(beeps);
        bellsExpected += std::min(beeps, 3);
        frame();  // the beeps of one frame
        break;
      }
      case 6:  // another writer: nothing shown can be trusted, not even G1
        sent.Invalidate();
        terminal.Play("\x1b[0m\x1b[3;7H\x1b[31;42mSCRIBBLE\x1b[?25h\x1b(0q\x1b(B\x1b)B\x1b[5;7m");
        break;
      case 8: {  // a run of panel cells in one colour
        if (!panel.shown) break;
        const int column = 1 + input.Next() % panel.columns;
        const int row = 1 + input.Next() % panel.rows;
        const int length = 1 + input.Next() % 16;
        const std::uint8_t attribute = input.Next();
        for (int c = column; c < column + length && c <= panel.columns; ++c) {
          panel.cells[static_cast<std::size_t>((row - 1) * panel.columns + c - 1)] = {
              PanelGlyphFrom(input), attribute};
        }
        ++panel.writeCount;
        break;
      }
      case 9: {  // laid out anew, blank, for a room it may not fit; or hidden
        const int columns = input.Next() % (room.columns + 6);
        const int rows = input.Next() % (room.rows + 6);
        panel.shown = columns > 0 && rows > 0;
        panel.columns = panel.shown ? columns : 0;
        panel.rows = panel.shown ? rows : 0;
        panel.cells.assign(static_cast<std::size_t>(panel.columns * panel.rows), PanelCell{});
        ++panel.writeCount;
        break;
      }
      case 10: {  // a block of rows moved by a line, as a list scrolls, a row coming in
        const int top = 1 + input.Next() % (kScreenRows - 1);
        const int bottom = top + 1 + input.Next() % (kScreenRows - top);
        const ScreenCell in{input.Next(), input.Next()};
        if ((input.Next() & 1) != 0) {
          for (int row = top; row < bottom; ++row) screen.cells[row - 1] = screen.cells[row];
          screen.cells[bottom - 1].fill(in);
        } else {
          for (int row = bottom; row > top; --row) screen.cells[row - 1] = screen.cells[row - 2];
          screen.cells[top - 1].fill(in);
        }
        break;
      }
      default:
        frame();
        break;
    }
  }
  frame();
  FuzzCheck(terminal.Bells() == bellsExpected, "one bell per beep, three at most a frame");
  return 0;
}

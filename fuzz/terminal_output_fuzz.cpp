// The frame writer on arbitrary changes of the screen memory.
//
// Each frame's bytes are played on the model terminal of the tests; the
// property: the terminal shows the screen memory (the check of
// support/terminal_shows.h: glyphs, colours, cursor, no unknown sequence),
// one bell per beep (at most three a frame), and a frame of an unchanged
// screen sends nothing.
//
// The input: one byte of set-up (the output style in the low three bits:
// colours, bold, line drawing in G0, ASCII, line drawing in G1 with enacs,
// monochrome; the terminal's width in the fourth),
// then operations: runs of cells written, blanks, cursor moves and shapes,
// beeps, the terminal written over by someone else, and frames.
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
    default:
      break;
  }
  return style;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Input input(data, size);
  const std::uint8_t setUp = input.Next();
  const OutputStyle style = StyleNumber(setUp & 7);
  const Colours colours = style.monochrome ? Colours::Monochrome : Colours::Pc;
  const int width = (setUp & 8) != 0 ? 100 : kScreenColumns;
  ScreenMemoryRecord screen;
  SentFrame sent;
  VtScreen terminal(width, kScreenRows + 5);
  int bellsExpected = 0;
  int frames = 0;

  auto frame = [&] {
    ++frames;
    std::string out;
    AppendFrame(screen, style, sent, out);
    terminal.Play(out);
    const std::string difference =
        FirstDifference(terminal, screen, style.glyphs, CursorCompared::Yes, colours);
    FuzzCheck(difference.empty(), difference.c_str());
    out.clear();
    AppendFrame(screen, style, sent, out);
    FuzzCheck(out.empty(), "a frame of an unchanged screen sends nothing");
  };

  // A bounded number of frames keeps each run short; long inputs add edits.
  constexpr int kMostFrames = 32;
  while (!input.Done() && frames < kMostFrames) {
    switch (input.Next() % 8) {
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
      default:
        frame();
        break;
    }
  }
  frame();
  FuzzCheck(terminal.Bells() == bellsExpected, "one bell per beep, three at most a frame");
  return 0;
}

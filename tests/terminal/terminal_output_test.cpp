// The frame writer: what it sends for a change of the screen memory, and
// that a terminal playing those bytes shows the screen memory exactly.
#include "terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>

#include "app/run_fstarter.h"
#include "console/cp437.h"
#include "screens/main_menu.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"
#include "support/terminal_shows.h"
#include "support/vt_screen.h"

namespace {

OutputStyle BrightStyle() {
  return OutputStyle{};
}

OutputStyle BoldStyle() {
  OutputStyle style;
  style.brightCodes = false;
  return style;
}

OutputStyle LineDrawingStyle() {
  OutputStyle style;
  style.glyphs = FallbackGlyphs("``aaffggjjkkllmmnnooqqssttuuvvwwxxyyzz{{||}}~~00");
  style.enterLineDrawing = "\x1b(0";
  style.leaveLineDrawing = "\x1b(B";
  return style;
}

// The VT100 way, as tmux, screen and the Linux console's entries have it:
// the line-drawing set in G1, shifted in with SO and out with SI.
OutputStyle ShiftedLineDrawingStyle() {
  OutputStyle style = LineDrawingStyle();
  style.enterLineDrawing = "\x0e";
  style.leaveLineDrawing = "\x0f";
  style.enableLineDrawing = "\x1b(B\x1b)0";
  return style;
}

OutputStyle VgaStyle() {
  OutputStyle style;
  style.palette = Palette::Vga;
  return style;
}

OutputStyle MonochromeStyle() {
  OutputStyle style;
  style.monochrome = true;
  return style;
}

FrameOperations EveryOperation() {
  return {.eraseCharacters = true, .repeat = true, .tabs = true, .scrollRegion = true};
}

OutputStyle WithOperations(OutputStyle style, FrameOperations operations = EveryOperation()) {
  style.operations = operations;
  return style;
}

ScreenMemoryRecord HiddenCursorScreen() {
  ScreenMemoryRecord screen;
  screen.cursorStart = 0x20;
  return screen;
}

// The second frame after a first one of `screen`, once `change` is applied.
std::string SecondFrame(const std::function<void(ScreenMemoryRecord&)>& change,
                        const OutputStyle& style = BrightStyle()) {
  ScreenMemoryRecord screen = HiddenCursorScreen();
  SentFrame sent;
  std::string out;
  AppendFrame(screen, style, sent, out);
  change(screen);
  out.clear();
  AppendFrame(screen, style, sent, out);
  return out;
}

void Put(ScreenMemoryRecord& screen, int column, int row, std::string_view text,
         std::uint8_t attribute = 0x07) {
  for (char c : text)
    screen.At(column++, row) = ScreenCell{static_cast<std::uint8_t>(c), attribute};
}

TEST(FrameWriter, SendsOnlyWhatChanged) {
  struct Case {
    const char* what;
    std::function<void(ScreenMemoryRecord&)> change;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](ScreenMemoryRecord&) {}, ""},
      {"a blank's unseen text colour", [](auto& s) { s.At(3, 3).attribute = 0x0C; }, ""},
      {"one cell", [](auto& s) { Put(s, 10, 5, "X"); }, "\x1b[5;10HX"},
      {"adjacent cells", [](auto& s) { Put(s, 10, 5, "XY"); }, "\x1b[5;10HXY"},
      {"a one-cell gap is rewritten",
       [](auto& s) {
         Put(s, 10, 5, "X");
         Put(s, 12, 5, "Y");
       },
       "\x1b[5;10HX Y"},
      {"a wide gap is skipped",
       [](auto& s) {
         Put(s, 10, 5, "X");
         Put(s, 30, 5, "Y");
       },
       "\x1b[5;10HX\x1b[19CY"},
      {"straight down is a line feed",
       [](auto& s) {
         Put(s, 10, 5, "X");
         Put(s, 11, 6, "Y");
       },
       "\x1b[5;10HX\nY"},
      {"the next row's start",
       [](auto& s) {
         Put(s, 5, 5, "X");
         Put(s, 1, 6, "Y");
       },
       "\x1b[5;5HX\r\nY"},
      {"after the last column a carriage return settles the column",
       [](auto& s) {
         Put(s, 80, 5, "X");
         Put(s, 1, 6, "Y");
       },
       "\x1b[5;80HX\r\nY"},
      {"after the last column only the row is known",
       [](auto& s) {
         Put(s, 80, 5, "X");
         Put(s, 5, 6, "Y");
       },
       "\x1b[5;80HX\x1b[6;5HY"},
      {"a column of changes: down, then back along the row",
       [](auto& s) {
         Put(s, 39, 4, "2");
         Put(s, 39, 5, "2");
         Put(s, 39, 8, "2");
       },
       "\x1b[4;39H2\n\b2\x1b[3B\b2"},
      {"down and back a few cells, shorter than a full move",
       [](auto& s) {
         Put(s, 12, 11, "Y");
         Put(s, 10, 12, "X");
       },
       "\x1b[11;12HY\n\x1b[3DX"},
      {"up to the cursor when that is shorter than a full move",
       [](auto& s) {
         Put(s, 10, 12, "X");
         s.cursorStart = 6, s.cursorColumn = 13, s.cursorRow = 11;
       },
       "\x1b[12;10HX\x1b[A\x1b[2C\x1b[?25h"},
      {"after the last column, the next row a little way in",
       [](auto& s) {
         Put(s, 80, 15, "X");
         Put(s, 2, 16, "Y");
       },
       "\x1b[15;80HX\r\n\x1b[CY"},
      {"background only: PC magenta", [](auto& s) { Put(s, 1, 1, "X", 0x57); }, "\x1b[H\x1b[45mX"},
      {"red and blue swap", [](auto& s) { Put(s, 1, 1, "X", 0x14); }, "\x1b[H\x1b[31;44mX"},
      {"brown text", [](auto& s) { Put(s, 1, 1, "X", 0x06); }, "\x1b[H\x1b[33mX"},
      {"a run in one colour", [](auto& s) { Put(s, 1, 2, "abc", 0x1A); }, "\x1b[2H\x1b[92;44mabc"},
      {"colour changes inside a run",
       [](auto& s) {
         Put(s, 1, 2, "ab", 0x1A);
         Put(s, 3, 2, "cd", 0x1C);
       },
       "\x1b[2H\x1b[92;44mab\x1b[91mcd"},
      {"cursor shown", [](auto& s) { s.cursorStart = 6, s.cursorColumn = 10, s.cursorRow = 5; },
       "\x1b[5;10H\x1b[?25h"},
      {"beeps", [](auto& s) { s.beepCount += 2; }, "\a\a"},
      {"many beeps are three", [](auto& s) { s.beepCount += 50; }, "\a\a\a"},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondFrame(c.change), c.expected) << c.what;
}

TEST(FrameWriter, BoldForBrightTextOnEightColourTerminals) {
  EXPECT_EQ(SecondFrame([](auto& s) { Put(s, 1, 1, "X", 0x0C); }, BoldStyle()),
            "\x1b[H\x1b[1;31mX");
  EXPECT_EQ(SecondFrame(
                [](auto& s) {
                  Put(s, 1, 1, "X", 0x0C);
                  Put(s, 2, 1, "Y", 0x04);
                },
                BoldStyle()),
            "\x1b[H\x1b[1;31mX\x1b[22mY");
}

TEST(FrameWriter, LineDrawingFallback) {
  const auto frame = SecondFrame(
      [](auto& s) { Put(s, 1, 1, std::string_view(cp437::FromUtf8("╔═╗é"))); }, LineDrawingStyle());
  EXPECT_EQ(frame, "\x1b[H\x1b(0lqk\x1b(Be");
  OutputStyle ascii;
  ascii.glyphs = FallbackGlyphs("");
  EXPECT_EQ(SecondFrame([](auto& s) { Put(s, 1, 1, std::string_view(cp437::FromUtf8("╔═╗║░é"))); },
                        ascii),
            "\x1b[H+=+|#e");
}

TEST(FrameWriter, EveryRepaintEnablesTheLineDrawingSet) {
  ScreenMemoryRecord screen = HiddenCursorScreen();
  SentFrame sent;
  for (int repaint = 0; repaint < 2; ++repaint) {
    std::string out;
    AppendFrame(screen, ShiftedLineDrawingStyle(), sent, out);
    EXPECT_NE(out.find("\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b)0"), std::string::npos) << repaint;
    sent.Invalidate();
  }
}

TEST(FrameWriter, MonochromeShowsOnlyTheHighlight) {
  const std::vector<std::pair<std::function<void(ScreenMemoryRecord&)>, std::string>> cases = {
      {[](auto& s) { Put(s, 1, 1, "X", 0x1A); }, "\x1b[HX"},  // light green on blue: plain
      {[](auto& s) { Put(s, 1, 1, "X", 0x5F); }, "\x1b[H\x1b[7mX"},
      {[](auto& s) { Put(s, 1, 1, "  ", 0x50); }, "\x1b[H\x1b[7m  "},  // a highlight bar's blanks
      {[](auto& s) {
         Put(s, 1, 1, "ab", 0x5A);
         Put(s, 3, 1, "c", 0x9A);  // blinking on blue
       },
       "\x1b[H\x1b[7mab\x1b[27;5mc"},
  };
  for (const auto& [change, expected] : cases) {
    EXPECT_EQ(SecondFrame(change, MonochromeStyle()), expected);
  }
}

TEST(FrameWriter, FirstFrameClearsThenPaintsEveryCell) {
  ScreenMemoryRecord screen = HiddenCursorScreen();
  SentFrame sent;
  std::string out;
  AppendFrame(screen, BrightStyle(), sent, out);
  const std::string start = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m";
  EXPECT_EQ(out.substr(0, start.size()), start);
  // Every cell once, and a carriage return and line feed between the rows.
  const std::size_t size = start.size() + 80 * 25 + 2 * 24;
  EXPECT_EQ(out.size(), size);
  sent.Invalidate();  // as after a resize
  out.clear();
  AppendFrame(screen, BrightStyle(), sent, out);
  EXPECT_EQ(out.size(), size);  // the cursor is hidden again too: nothing is trusted
}

// Random edits of every kind, frame after frame, played on model terminals
// of the screen's size and wider: the model must show the screen memory.
TEST(FrameWriter, TerminalShowsTheScreenMemory) {
  struct Style {
    const char* name;
    OutputStyle style;
    Colours colours = Colours::Pc;
  };
  const std::vector<Style> styles = {
      {"bright", BrightStyle()},
      {"bold", BoldStyle()},
      {"line drawing", LineDrawingStyle()},
      {"line drawing in G1", ShiftedLineDrawingStyle()},
      {"VGA palette", VgaStyle()},
      {"monochrome", MonochromeStyle(), Colours::Monochrome},
      {"erase", WithOperations(VgaStyle(), {.eraseCharacters = true})},
      {"repeat", WithOperations(BrightStyle(), {.repeat = true})},
      {"tabs", WithOperations(BrightStyle(), {.tabs = true})},
      {"scroll", WithOperations(BrightStyle(), {.scrollRegion = true})},
      {"all", WithOperations(VgaStyle())},
      {"all, line drawing", WithOperations(LineDrawingStyle())},
      {"all, monochrome", WithOperations(MonochromeStyle()), Colours::Monochrome}};
  // Terminals of the screen's size and larger, their size told to the writer
  // or not (0).
  struct Size {
    int columns, rows;
    bool told;
  };
  for (const auto& [name, style, colours] : styles) {
    for (const auto& [width, height, told] :
         {Size{80, 25, true}, Size{80, 30, true}, Size{80, 30, false}, Size{100, 30, true}}) {
      std::mt19937 random(7);
      ScreenMemoryRecord screen;
      SentFrame sent;
      sent.terminalColumns = told ? width : 0;
      sent.terminalRows = told ? height : 0;
      VtScreen terminal(width, height);
      std::uint64_t beeps = 0;
      std::string played;
      for (int frame = 0; frame < 150; ++frame) {
        const int edits = static_cast<int>(random() % 40);
        for (int e = 0; e < edits; ++e) {
          const int row = 1 + static_cast<int>(random() % kScreenRows);
          const int column = 1 + static_cast<int>(random() % kScreenColumns);
          // Some edits a run of one character, as frames and blank fields are.
          const bool run = random() % 3 == 0;
          const auto character = static_cast<std::uint8_t>(random() % 2 == 0 ? ' ' : random());
          const int length = 1 + static_cast<int>(random() % (run ? 40 : 12));
          const auto attribute = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0x1A);
          for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
            const auto other = static_cast<std::uint8_t>(random() % 3 == 0 ? ' ' : random());
            screen.At(c, row) = {run ? character : other, attribute};
          }
        }
        if (random() % 4 == 0) {
          // A block of rows moves by one, as a list scrolls, a row coming in.
          const int top = 1 + static_cast<int>(random() % (kScreenRows - 1));
          const int bottom = top + 1 + static_cast<int>(random() % (kScreenRows - top));
          if (random() % 2 == 0) {
            for (int row = top; row < bottom; ++row) screen.cells[row - 1] = screen.cells[row];
            screen.cells[bottom - 1].fill({'a', 0x1B});
          } else {
            for (int row = bottom; row > top; --row) screen.cells[row - 1] = screen.cells[row - 2];
            screen.cells[top - 1].fill({' ', 0x4E});
          }
        }
        if (random() % 5 == 0) {
          screen.cursorStart = random() % 2 == 0 ? 0x20 : 6;
          screen.cursorColumn = 1 + static_cast<int>(random() % kScreenColumns);
          screen.cursorRow = 1 + static_cast<int>(random() % kScreenRows);
        }
        if (random() % 10 == 0) ++screen.beepCount, ++beeps;
        if (random() % 30 == 0) {
          // Someone else wrote: a reset put G1 back to ASCII, too.
          sent.Invalidate();
          terminal.Play("\x1b)B\x1b[7m");
        }
        std::string out;
        AppendFrame(screen, style, sent, out);
        terminal.Play(out);
        played += out;
        ASSERT_EQ(FirstDifference(terminal, screen, style.glyphs, CursorCompared::Yes, colours), "")
            << name << " " << width << " frame " << frame;
        // Nothing beyond the screen's columns and rows: no erase nor scroll
        // leaves a colour there.
        ASSERT_EQ(FirstPanelDifference(terminal, SidePanelRecord{}, PanelRoom{}, colours), "")
            << name << " " << width << " frame " << frame;
        for (int row = kScreenRows + 1; row <= height; ++row) {
          for (int column = 1; column <= width; ++column) {
            ASSERT_EQ(terminal.At(column, row).back, -1)
                << name << " " << width << "x" << height << " frame " << frame << " row " << row;
          }
        }
      }
      EXPECT_EQ(terminal.Bells(), static_cast<int>(beeps));
      EXPECT_TRUE(terminal.Unknown().empty()) << terminal.Unknown().front();
      // Each operation the style allows was played, and none other.
      const FrameOperations& allowed = style.operations;
      const std::pair<bool, const char*> operations[] = {
          {allowed.eraseCharacters, "\x1b\\[[0-9]*X"},
          {allowed.repeat, "\x1b\\[[0-9]*b"},
          {allowed.tabs, "\t"},
          {allowed.scrollRegion, "\x1b\\[[0-9]+;[0-9]+r"}};
      for (const auto& [used, pattern] : operations) {
        EXPECT_EQ(std::regex_search(played, std::regex(pattern)), used) << name << " " << pattern;
      }
    }
  }
}

TEST(FrameWriter, TooSmallNoticeFitsTheTerminal) {
  struct Case {
    int columns, rows;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {79, 40, "fstarter needs a terminal of at least 80x25 (this one is 79x40)"},
      {63, 24, "fstarter needs a terminal of at least 80x25 (this one is 63x24)"},
      {60, 20, "fstarter needs 80x25 (this one is 60x20)"},
      {30, 10, "fstarter needs 80x25 (this one"},
  };
  for (const Case& c : cases) {
    SentFrame sent;
    sent.valid = true;
    std::string out;
    AppendTooSmallNotice(c.columns, c.rows, sent, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[H\x1b[2J" + c.shown);
    EXPECT_FALSE(sent.valid);  // the screen is repainted whole when it fits again
  }
}

// Each operation the entry offers, where it is shorter than the cells; the
// same change without it sends the cells. From a screen of black blanks
// with the cursor at the top left.
TEST(FrameWriter, UsesTheEntrysOperationsWhereShorter) {
  struct Case {
    const char* what;
    FrameOperations operations;
    std::function<void(ScreenMemoryRecord&)> change;
    std::string expected;
  };
  const auto row = [](char c, std::uint8_t attribute) {
    return [c, attribute](ScreenMemoryRecord& s) {
      Put(s, 1, 3, std::string(kScreenColumns, c), attribute);
    };
  };
  const std::vector<Case> cases = {
      {"a run of one glyph is repeated", {.repeat = true}, row('x', 0x07), "\x1b[3Hx\x1b[79b"},
      {"a run of blanks is repeated", {.repeat = true}, row(' ', 0x17), "\x1b[3H\x1b[44m \x1b[79b"},
      {"a run of blanks is erased",
       {.eraseCharacters = true},
       row(' ', 0x17),
       "\x1b[3H\x1b[44m\x1b[80X"},
      {"a short run is drawn",
       {.eraseCharacters = true, .repeat = true},
       [](auto& s) { Put(s, 1, 3, "xxx"); },
       "\x1b[3Hxxx"},
      {"a short erase is drawn",
       {.eraseCharacters = true},
       [](auto& s) { Put(s, 1, 3, "        ", 0x17); },
       "\x1b[3H\x1b[44m        "},
      {"an erase inside the row moves on after it",
       {.eraseCharacters = true},
       [](auto& s) { Put(s, 1, 3, std::string(20, ' ') + "x", 0x17); },
       "\x1b[3H\x1b[44m\x1b[20X\x1b[20Cx"},
      {"tabs to the stops", {.tabs = true}, [](auto& s) { Put(s, 17, 25, "x"); }, "\r\t\tx"},
      {"no tabs without them", {}, [](auto& s) { Put(s, 17, 25, "x"); }, "\r\x1b[16Cx"},
  };
  for (const Case& c : cases) {
    ScreenMemoryRecord screen = HiddenCursorScreen();
    SentFrame sent;
    std::string out;
    OutputStyle style = WithOperations(BrightStyle(), c.operations);
    AppendFrame(screen, style, sent, out);
    c.change(screen);
    out.clear();
    AppendFrame(screen, style, sent, out);
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

// A repaint on a terminal that erases in the background erases the screen's
// rows in the background of most blanks, and draws only the rest; as few
// bytes as the terminal's size allows, never a row or column beyond the
// screen's.
TEST(FrameWriter, ARepaintErasesInTheBackgroundOfMostBlanks) {
  struct Case {
    int columns, rows;  // told to the writer; 0 not known
    std::string erase;
  };
  std::string rows;
  for (int row = 1; row <= kScreenRows; ++row)
    rows += row < kScreenRows ? "\x1b[80X\n" : "\x1b[80X";
  const Case cases[] = {
      {80, 25, "\x1b[2J"},
      {80, 40, "\x1b[25;80H\x1b[1J"},
      {120, 40, rows},
      {0, 0, rows},
  };
  // A box on blue in the middle of black, as the main menu stands.
  ScreenMemoryRecord screen = HiddenCursorScreen();
  for (int row = 1; row <= kScreenRows; ++row) {
    Put(screen, 1, row, std::string(17, ' '), 0x07);
    Put(screen, 18, row, "\xba" + std::string(43, ' ') + "\xba", 0x1A);
    Put(screen, 63, row, std::string(18, ' '), 0x07);
  }
  Put(screen, 40, 12, "x", 0x1F);
  const std::string clear = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m";
  for (const Case& c : cases) {
    SentFrame sent;
    sent.terminalColumns = c.columns;
    sent.terminalRows = c.rows;
    std::string out;
    const OutputStyle style = WithOperations(BrightStyle(), {.eraseCharacters = true});
    AppendFrame(screen, style, sent, out);
    EXPECT_EQ(out.substr(0, clear.size() + c.erase.size()), clear + c.erase)
        << c.columns << "x" << c.rows;
    VtScreen terminal(c.columns == 0 ? 100 : c.columns, c.rows == 0 ? 30 : c.rows);
    terminal.Play(out);
    EXPECT_EQ(FirstDifference(terminal, screen, style.glyphs), "") << c.columns << "x" << c.rows;
    EXPECT_EQ(FirstPanelDifference(terminal, SidePanelRecord{}, PanelRoom{}), "")
        << c.columns << "x" << c.rows;
    if (terminal.Rows() > kScreenRows) {
      EXPECT_EQ(terminal.At(1, kScreenRows + 1).back, -1) << c.columns << "x" << c.rows;
    }
  }
}

// A list that moves a line, as the map picker's does on a Down at its
// last row: a scroll of its rows and the row that came in, drawn anew.
TEST(FrameWriter, AListThatMovesALineIsScrolled) {
  // Names that share no letter with the one before them.
  const auto name = [](int n) {
    std::string text;
    for (int k = 0; k < 8; ++k) text += static_cast<char>('A' + (n * 7 + k * 3) % 26);
    return text + ".MAP";
  };
  ScreenMemoryRecord screen = HiddenCursorScreen();
  for (int row = 2; row <= 21; ++row) Put(screen, 1, row, name(row), 0x1B);
  for (const bool scrolls : {true, false}) {
    const OutputStyle style =
        WithOperations(BrightStyle(), {.eraseCharacters = true, .scrollRegion = scrolls});
    ScreenMemoryRecord moved = screen;
    SentFrame sent;
    std::string out;
    AppendFrame(moved, style, sent, out);
    VtScreen terminal(kScreenColumns, kScreenRows);
    terminal.Play(out);
    for (int row = 2; row < 21; ++row) moved.cells[row - 1] = moved.cells[row];
    Put(moved, 1, 21, name(22), 0x1B);
    out.clear();
    AppendFrame(moved, style, sent, out);
    terminal.Play(out);
    EXPECT_EQ(FirstDifference(terminal, moved, style.glyphs, CursorCompared::Yes), "");
    if (scrolls) {
      EXPECT_EQ(out.substr(0, 17), "\x1b[0m\x1b[2;21r\x1b[S\x1b[r") << out;
      EXPECT_LT(out.size(), 60u);
    } else {
      EXPECT_GT(out.size(), 100u);
    }
  }
}

// A device that keeps what the writer sends for each wait for a key.
class FrameRecorder : public ScriptedKeys {
 public:
  FrameRecorder(OutputStyle style, std::initializer_list<KeyPress> keys)
      : ScriptedKeys(keys), style_(std::move(style)) {}
  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override {
    std::string out;
    AppendFrame(screen, style_, sent_, out);
    frames.push_back(out);
    return ScriptedKeys::ReadKeyPress(screen);
  }
  std::vector<std::string> frames;

 private:
  OutputStyle style_;
  SentFrame sent_;
};

// The most frequent key: its bytes stay below whiptail's 50 for a Down in
// either palette.
TEST(FrameWriter, DownOnTheMainMenuSendsTwoValueCells) {
  struct Case {
    const char* palette;
    OutputStyle style;
    std::string_view sent;
  };
  const Case cases[] = {
      {"ANSI", BrightStyle(), "\x1b[2;57H\x1b[44m 2 \x1b[4;57H\x1b[45m 1 "},
      {"VGA", VgaStyle(), "\x1b[2;57H\x1b[48;5;19m 2 \x1b[4;57H\x1b[48;5;127m 1 "},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    FrameRecorder device(c.style, {keys::kDown, keys::kEscape});
    AttachConsoleDevice(&device);
    StartUp();
    MainMenuLoop();
    ASSERT_GE(device.frames.size(), 2u) << c.palette;
    // The highlight leaves the players' value and lands on the episode's:
    // two moves, two colour changes, two three-cell values.
    EXPECT_EQ(device.frames[1], c.sent) << c.palette;
    EXPECT_LT(device.frames[1].size(), 50u) << c.palette;
  }
}

TEST(GlyphTables, FallbackIsReadableAscii) {
  const GlyphTable ascii = FallbackGlyphs("");
  for (int byte = 0; byte < 256; ++byte) {
    const GlyphCode& code = ascii[static_cast<std::size_t>(byte)];
    ASSERT_EQ(code.length, 1) << byte;
    ASSERT_FALSE(code.lineDrawing);
    const char c = code.bytes[0];
    ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << byte;
    const bool blank = byte == 0 || byte == 32 || byte == 255;
    ASSERT_EQ(c == ' ', blank) << byte;
  }
}

TEST(GlyphTables, NormalScreenTextHasNoLineDrawing) {
  const std::string text = std::string(cp437::FromUtf8("╔═╗ é^C")) + "\r\n";
  EXPECT_EQ(TextForTerminal(text, Utf8Glyphs()), "╔═╗ é^C\r\n");
  EXPECT_EQ(TextForTerminal(text, LineDrawingStyle().glyphs), "+=+ e^C\r\n");
  EXPECT_EQ(TextForTerminal(std::string("\0\xff", 2), Utf8Glyphs()), " \u00a0");
}

}  // namespace

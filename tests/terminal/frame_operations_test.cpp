// The frame writer with the operations a terminal's entry offers (repeat,
// erase in the background, tabs, a scroll region): where each is used, and
// that model terminals of the screen's size and larger, playing every
// frame, show the screen memory and nothing beyond it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "screens/main_menu.h"
#include "support/output_styles.h"
#include "support/scripted_keys.h"
#include "support/seeded_random.h"
#include "support/temp_game_dir.h"
#include "support/terminal_shows.h"
#include "support/vt_screen.h"
#include "terminal/terminal_output.h"

namespace {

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
      {"a glyph beyond ASCII is not",
       {.repeat = true},
       row('\xcd', 0x07),
       [] {
         std::string line = "\x1b[3H";
         for (int i = 0; i < kScreenColumns; ++i) line += "\u2550";
         return line;
       }()},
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

// A device that draws each screen the program waits on onto a model
// terminal with the writer, as the terminal device does, and keeps the
// first cell where they differ.
class PlayedKeys : public ScriptedKeys {
 public:
  explicit PlayedKeys(OutputStyle style) : style_(std::move(style)) {
    sent_.terminalColumns = kScreenColumns;
    sent_.terminalRows = kScreenRows;
  }
  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override {
    std::string out;
    AppendFrame(screen, style_, sent_, out);
    terminal.Play(out);
    played += out;
    const std::string difference = FirstDifference(terminal, screen, style_.glyphs);
    if (firstDifference.empty() && !difference.empty()) {
      firstDifference = difference + " at read " + std::to_string(KeysRead());
    }
    return ScriptedKeys::ReadKeyPress(screen);
  }
  VtScreen terminal{kScreenColumns, kScreenRows};
  std::string played;
  std::string firstDifference;

 private:
  OutputStyle style_;
  SentFrame sent_;
};

// The map list scrolled a line at a time both ways, with names unlike each
// other, on a terminal of the screen's size with every operation.
TEST(FrameWriter, TheMapListScrollsOnTheModelTerminal) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
  dir.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");
  std::filesystem::create_directory(dir.Path() + "/maps");
  const char* const syllables[] = {"KA", "RO", "DU", "KE", "MI", "ZA", "TE", "LO", "BI", "NU"};
  SeededRandom random(31);
  for (int map = 0; map < 45; ++map) {
    std::string name;
    for (int n = 3; n > 0; --n) name += syllables[random.Below(10)];
    dir.WriteFile("maps/" + name + ".MAP", "");
  }
  PlayedKeys device(WithOperations(VgaStyle()));
  device.Add({keys::F(2), keys::kPgDn});
  for (int i = 0; i < 21; ++i) device.Add(keys::kDown);
  for (int i = 0; i < 21; ++i) device.Add(keys::kUp);
  device.Add({keys::kEscape, keys::kEscape});
  AttachConsoleDevice(&device);
  StartUp();
  MainMenuLoop();
  EXPECT_EQ(device.firstDifference, "");
  EXPECT_TRUE(std::regex_search(device.played, std::regex("\x1b\\[[0-9]+;[0-9]+r\x1b\\[S")));
  EXPECT_TRUE(std::regex_search(device.played, std::regex("\x1b\\[[0-9]+;[0-9]+r\x1b\\[T")));
  EXPECT_TRUE(device.terminal.Unknown().empty()) << device.terminal.Unknown().front();
}

}  // namespace

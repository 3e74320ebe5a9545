// The start's check of how wide the terminal draws box drawing: the answer
// read from what the terminal sends, and the program on a pseudo-terminal
// that answers two columns, one, or nothing.
#include "terminal/ambiguous_width.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/screen_memory.h"
#include "support/pty_program.h"
#include "support/terminal_shows.h"
#include "support/vt_screen.h"
#include "terminal/terminal_glyphs.h"

namespace {

TEST(AmbiguousWidth, TheAnswerOnRowTwoAndTheKeysAroundIt) {
  struct Case {
    const char* what;
    std::string_view reply;
    std::optional<int> columns;
    std::string_view rest;
  };
  const Case cases[] = {
      {"two columns", "\x1b[2;3R\x1b[?1;2c", 2, ""},
      {"one column", "\x1b[2;2R\x1b[?62;22c", 1, ""},
      {"no answer", "", std::nullopt, ""},
      {"keys typed around the answers", "ab\x1b[2;3R\x1b[?1;2c\x1b[A", 2, "ab\x1b[A"},
      // Shift+F3 on xterm is a position answer on row 1.
      {"Shift+F3 typed before", "\x1b[1;2R\x1b[2;2R\x1b[?1;2c", 1, "\x1b[1;2R"},
      {"the attributes only", "\x1b[?1;2c", std::nullopt, ""},
      {"the position only, no attributes in time", "\x1b[2;3R", 2, ""},
      // A terminal too short for row 2, or one that answers any question so.
      {"an answer on another row", "\x1b[1;1R\x1b[?1;2c", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const WidthAnswer answer = ReadWidthAnswer(c.reply);
    EXPECT_EQ(answer.columns, c.columns) << c.what;
    EXPECT_EQ(answer.rest, c.rest) << c.what;
  }
}

// Double lines on blue and a name from a file with a byte above 127.
ScreenMemoryRecord FramedScreen() {
  ScreenMemoryRecord screen;
  const auto put = [&screen](int column, int row, std::string_view cp437, std::uint8_t colours) {
    for (const char c : cp437) screen.At(column++, row) = {static_cast<std::uint8_t>(c), colours};
  };
  for (int row = 1; row <= kScreenRows; ++row) put(1, row, std::string(kScreenColumns, ' '), 0x17);
  put(10, 1, "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb", 0x1A);
  put(10, 2,
      "\xba Ren\x82"
      "e \xba",
      0x1A);
  put(10, 3, "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc", 0x1A);
  screen.cursorColumn = 12;
  screen.cursorRow = 2;
  return screen;
}

// Ends with the first key read, so a test sees that no answer became one.
int DrawAndTellTheKey() {
  ScreenMemory = FramedScreen();
  const int key = ReadKey();
  CloseConsole(true);
  return key;
}

std::size_t Count(std::string_view bytes, std::string_view piece) {
  std::size_t count = 0;
  for (auto at = bytes.find(piece); at != std::string_view::npos; at = bytes.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

TEST(AmbiguousWidth, ATerminalThatDrawsBoxDrawingWideGetsPlainAscii) {
  enum class Terminal { Wide, Narrow, Silent };
  for (const Terminal kind : {Terminal::Wide, Terminal::Narrow, Terminal::Silent}) {
    const char* what = kind == Terminal::Wide     ? "two columns"
                       : kind == Terminal::Narrow ? "one column"
                                                  : "no answer";
    PtyTerminal terminal;
    terminal.ambiguousWide = kind == Terminal::Wide;
    terminal.answers = kind != Terminal::Silent;
    terminal.typedAfterAnswers = true;
    const PtyRun run = RunOnPty(DrawAndTellTheKey, terminal);
    // The answers never reached the program as keys: the first is the one typed.
    EXPECT_EQ(run.status, 'x') << what << ": " << run.error;
    const std::size_t asked = run.terminal.find(kWidthQuestion);
    ASSERT_NE(asked, std::string::npos) << what;
    // The first frame goes out with the question, never after its answer;
    // the answer that box drawing is wide draws it all again in plain ASCII.
    const std::string afterwards = run.terminal.substr(asked + kWidthQuestion.size());
    const auto firstFrameEnd = afterwards.find("\x1b[?25h");
    const auto left = afterwards.rfind("\x1b[H\x1b[2J");  // the clear before leaving
    ASSERT_NE(firstFrameEnd, std::string::npos) << what;
    ASSERT_NE(left, std::string::npos) << what;
    const std::string firstFrame = afterwards.substr(0, firstFrameEnd);
    EXPECT_TRUE(firstFrame.find("\xe2\x95\x94") != std::string::npos) << what;
    VtScreen shown(kScreenColumns, kScreenRows, kind == Terminal::Wide);
    shown.Play(run.terminal.substr(0, asked + kWidthQuestion.size() + left));
    // The check's own glyph drawn over too.
    EXPECT_EQ(FirstDifference(shown, FramedScreen(),
                              kind == Terminal::Wide ? FallbackGlyphs("") : Utf8Glyphs()),
              "")
        << what;
  }
}

TEST(AmbiguousWidth, NothingIsAskedWithoutUtf8) {
  PtyTerminal terminal;
  terminal.locale = "C";
  const PtyRun run = RunOnPty(DrawAndTellTheKey, terminal);
  EXPECT_EQ(run.status, 'x') << run.error;
  EXPECT_EQ(Count(run.terminal, "\x1b[6n"), 1u) << "only at the exit";
  terminal.locale = "C.UTF-8";
  EXPECT_EQ(Count(RunOnPty(DrawAndTellTheKey, terminal).terminal, "\x1b[6n"), 2u);
}

}  // namespace

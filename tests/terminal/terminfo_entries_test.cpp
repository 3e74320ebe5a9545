// The program on a pseudo-terminal under the real terminfo entries of this
// machine, in the locales where no UTF-8 is spoken: what the first frame
// shows on a model terminal that plays every byte (character sets as a VT100
// has them, a byte above 127 as U+FFFD), and which terminals are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen_memory.h"
#include "support/pty_program.h"
#include "support/required_tool.h"
#include "support/terminal_shows.h"
#include "support/vt_screen.h"
#include "terminal/terminal_glyphs.h"

namespace {

// The identity mapping: the entries below map the box-drawing characters so.
constexpr std::string_view kVt100Acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

void Put(ScreenMemoryRecord& screen, int column, int row, std::string_view cp437,
         std::uint8_t attribute) {
  for (char c : cp437) screen.At(column++, row) = {static_cast<std::uint8_t>(c), attribute};
}

// A frame of double and single lines on blue, a highlighted item on magenta
// and a name from a file with bytes above 127 ("Renée Müller").
ScreenMemoryRecord TestScreen() {
  ScreenMemoryRecord screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) screen.At(column, row) = {' ', 0x17};
  }
  Put(screen, 10, 2, "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcb\xcd\xbb", 0x1A);
  Put(screen, 10, 3, "\xba Players  \xba \xba", 0x1A);
  Put(screen, 12, 3, "Players", 0x5F);  // the highlight
  Put(screen, 10, 4, "\xcc\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xce\xc4\xb9", 0x1A);
  Put(screen, 10, 5,
      "\xba Ren\x82"
      "e M\x81ller \xb3",
      0x1B);
  Put(screen, 10, 6, "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xca\xcd\xbc", 0x1A);
  screen.cursorColumn = 20;
  screen.cursorRow = 5;
  return screen;
}

int DrawAndWait() {
  ScreenMemory = TestScreen();
  ReadKey();
  CloseConsole(true);
  return 100;
}

// Ends with the scan code of the first key without a character, so a test
// sees which key the bytes it typed were taken for.
int ScanOfAKey() {
  ScreenMemory = TestScreen();
  std::uint8_t scan = 0;
  while (scan == 0) {
    if (ReadKey() == 0) scan = ReadKey();
  }
  CloseConsole(true);
  return scan;
}

// Runs `program` on a fresh pseudo-terminal of 80 x 25 under TERM=`term`, in
// `locale`, with NO_COLOR as given (nullptr: unset), typing `typed` once the
// first frame has ended.
PtyRun RunUnder(const char* term, const char* locale, const char* noColour,
                int (*program)() = DrawAndWait, std::string_view typed = "x") {
  return RunOnPty(program, {term, locale, noColour, typed});
}

bool HasEntry(const char* term) {
  return std::system(("infocmp " + std::string(term) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

namespace {

// How a terminal is to show the test screen's frame.
enum class Frames { LineDrawing, Ascii, Unicode };

struct Entry {
  const char* term;
  const char* locale;
  const char* noColour;  // nullptr: not set
  Frames frames;
  Colours colours;
};

TEST(TerminfoEntries, TheFirstFrameShowsTheScreenUnderEachEntry) {
  const Entry entries[] = {
      // SO/SI terminals: the frame needs enacs first, or it shows as lqqk.
      {"tmux", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      {"screen", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      {"xterm-color", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      {"linux", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      {"vt100", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      {"putty", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      // smacs and rmacs carry padding ($<2>, $<4>).
      {"vt220", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      // The line-drawing set is CP437 bytes: plain ASCII instead.
      {"ansi", "C", nullptr, Frames::Ascii, Colours::Pc},
      {"ansi", "POSIX", nullptr, Frames::Ascii, Colours::Pc},
      // NO_COLOR: the highlight in reverse video; set but empty it counts as unset.
      {"xterm-256color", "C.UTF-8", "1", Frames::Unicode, Colours::Monochrome},
      {"linux", "C", "yes", Frames::LineDrawing, Colours::Monochrome},
      {"xterm-256color", "C.UTF-8", "", Frames::Unicode, Colours::Pc},
      // The entries' erase, repeat, tabs and scroll region (xterm-256color all,
      // linux the erase and tabs, tmux-256color tabs and the scroll region),
      // with line drawing too.
      {"xterm-256color", "C", nullptr, Frames::LineDrawing, Colours::Pc},
      {"linux", "C.UTF-8", nullptr, Frames::Unicode, Colours::Pc},
      {"tmux-256color", "C.UTF-8", nullptr, Frames::Unicode, Colours::Pc},
  };
  const ScreenMemoryRecord screen = TestScreen();
  for (const Entry& entry : entries) {
    const std::string what = std::string("TERM=") + entry.term + " LC_ALL=" + entry.locale +
                             (entry.noColour ? std::string(" NO_COLOR=") + entry.noColour : "");
    if (!HasEntry(entry.term)) {
      return MissingTool(std::string("the terminfo entry ") + entry.term,
                         "apt-get install ncurses-base ncurses-term");
    }
    const PtyRun run = RunUnder(entry.term, entry.locale, entry.noColour);
    EXPECT_EQ(run.status, 100) << what << ": " << run.error;
    const auto frameEnd = run.terminal.find("\x1b[?25h");
    ASSERT_NE(frameEnd, std::string::npos) << what;
    const std::string firstFrame = run.terminal.substr(0, frameEnd + 6);
    VtScreen terminal(kScreenColumns, kScreenRows);
    terminal.Play(firstFrame);
    const GlyphTable glyphs = entry.frames == Frames::Unicode       ? Utf8Glyphs()
                              : entry.frames == Frames::LineDrawing ? FallbackGlyphs(kVt100Acsc)
                                                                    : FallbackGlyphs("");
    EXPECT_EQ(FirstDifference(terminal, screen, glyphs, CursorCompared::Yes, entry.colours), "")
        << what;
    const VtCell& corner = terminal.At(10, 2);
    const VtCell& name = terminal.At(15, 5);  // é
    switch (entry.frames) {
      case Frames::LineDrawing:
        EXPECT_TRUE(corner.glyph == U'l' && corner.lineDrawing) << what;
        EXPECT_EQ(name.glyph, U'e') << what;
        break;
      case Frames::Ascii:
        EXPECT_TRUE(corner.glyph == U'+' && !corner.lineDrawing) << what;
        EXPECT_EQ(terminal.At(11, 2).glyph, U'=') << what;
        EXPECT_EQ(terminal.At(10, 3).glyph, U'|') << what;
        EXPECT_EQ(name.glyph, U'e') << what;
        break;
      case Frames::Unicode:
        EXPECT_EQ(corner.glyph, U'╔') << what;
        EXPECT_EQ(name.glyph, U'é') << what;
        break;
    }
    if (entry.frames != Frames::Unicode) {
      for (const char c : run.terminal) {
        if (static_cast<unsigned char>(c) >= 0x80) {
          ADD_FAILURE() << what << ": a byte above 127 was sent";
          break;
        }
      }
    }
    EXPECT_EQ(run.terminal.find("$<"), std::string::npos) << what << ": padding sent as text";
    if (entry.colours == Colours::Monochrome) {
      EXPECT_TRUE(terminal.At(12, 3).reverse) << what << ": the highlight";
      EXPECT_FALSE(terminal.At(11, 3).reverse) << what;
    }
  }
}

// The PC's colours as the VGA has them where the terminal has 256 colours or
// direct colour, its own 16 elsewhere; FSTARTER_PALETTE decides over both,
// NO_COLOR over everything.
TEST(TerminfoEntries, ThePaletteFollowsTheColoursTheTerminalHas) {
  enum class Shown { Ansi, Vga, None };
  struct Case {
    const char* term;
    const char* colourTerm;
    const char* palette;
    const char* noColour;
    Shown shown;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, nullptr, Shown::Vga},
      {"xterm-direct", nullptr, nullptr, nullptr, Shown::Vga},
      {"xterm", nullptr, nullptr, nullptr, Shown::Ansi},
      {"xterm", "truecolor", nullptr, nullptr, Shown::Vga},
      {"xterm", "24bit", nullptr, nullptr, Shown::Vga},
      {"xterm-256color", nullptr, "ansi", nullptr, Shown::Ansi},
      {"linux", nullptr, "vga", nullptr, Shown::Vga},
      {"xterm-256color", nullptr, "vga", "1", Shown::None},
  };
  for (const Case& c : cases) {
    const std::string what = std::string("TERM=") + c.term +
                             (c.colourTerm ? std::string(" COLORTERM=") + c.colourTerm : "") +
                             (c.palette ? std::string(" FSTARTER_PALETTE=") + c.palette : "") +
                             (c.noColour ? " NO_COLOR=1" : "");
    if (!HasEntry(c.term)) {
      return MissingTool(std::string("the terminfo entry ") + c.term,
                         "apt-get install ncurses-base ncurses-term");
    }
    PtyTerminal terminal;
    terminal.term = c.term;
    terminal.noColour = c.noColour;
    terminal.colourTerm = c.colourTerm;
    terminal.palette = c.palette;
    const PtyRun run = RunOnPty(DrawAndWait, terminal);
    EXPECT_EQ(run.status, 100) << what << ": " << run.error;
    VtScreen shown(kScreenColumns, kScreenRows);
    shown.Play(run.terminal.substr(0, run.terminal.find("\x1b[?25h") + 6));
    EXPECT_EQ(FirstDifference(shown, TestScreen(), Utf8Glyphs(), CursorCompared::Yes,
                              c.shown == Shown::None ? Colours::Monochrome : Colours::Pc),
              "")
        << what;
    // The frame's green on blue and the highlight's white on magenta.
    for (const VtCell& cell : {shown.At(10, 2), shown.At(12, 3)}) {
      switch (c.shown) {
        case Shown::Vga:
          EXPECT_TRUE(cell.fore >= 16 && cell.back >= 16) << what;
          break;
        case Shown::Ansi:
          EXPECT_TRUE(cell.fore < 16 && cell.back < 16) << what;
          break;
        case Shown::None:
          EXPECT_TRUE(cell.fore == -1 && cell.back == -1) << what;
          break;
      }
    }
  }
}

// PuTTY's SCO and VT100+ keys arrive under any TERM, even one whose entry
// says the terminal is another; the mouse and focus reports that share
// their bytes are turned off before the first frame.
TEST(TerminfoEntries, PuttyKeyboardModesUnderOtherEntries) {
  struct Key {
    const char* term;
    std::string_view typed;
    int scan;
  };
  const Key keys[] = {
      {"putty", "\x1b[M", 59},           // SCO F1
      {"xterm-256color", "\x1b[N", 60},  // SCO F2
      {"tmux", "\x1b[V", 68},            // SCO F10
      {"screen", "\x1b[I", 73},          // SCO PgUp
      {"putty", "\x1b[G", 81},           // SCO PgDn
      {"xterm-256color", "\x1bOY", 68},  // VT100+ F10
      {"linux", "\x1bOY", 68},
  };
  for (const Key& key : keys) {
    if (!HasEntry(key.term)) {
      return MissingTool(std::string("the terminfo entry ") + key.term,
                         "apt-get install ncurses-base ncurses-term");
    }
    const PtyRun run = RunUnder(key.term, "C.UTF-8", nullptr, ScanOfAKey, key.typed);
    EXPECT_EQ(run.status, key.scan) << key.term << " " << key.typed.substr(1);
    const auto frame = run.terminal.find("\x1b[2J");
    ASSERT_NE(frame, std::string::npos);
    for (const char* report : {"\x1b[?1000l", "\x1b[?1003l", "\x1b[?1006l", "\x1b[?1004l"}) {
      EXPECT_LT(run.terminal.find(report), frame) << report << " before the first frame";
    }
  }
}

TEST(TerminfoEntries, ATerminalThatCannotPlaceTheCursorIsRefused) {
  for (const char* term : {"dumb", "glasstty"}) {
    if (!HasEntry(term)) {
      return MissingTool(std::string("the terminfo entry ") + term,
                         "apt-get install ncurses-base ncurses-term");
    }
    const PtyRun run = RunUnder(term, "C.UTF-8", nullptr);
    EXPECT_EQ(run.status, 1) << term;
    EXPECT_EQ(run.terminal, "") << term << ": nothing is drawn";
    EXPECT_EQ(run.error.rfind(std::string("fstarter: this terminal (TERM=") + term +
                                  ") cannot place the cursor\n",
                              0),
              0u)
        << run.error;
  }
}

}  // namespace

// The terminal device's logic on a terminal in memory: keys held while the
// terminal is too small, the size notice and the repaints, the Break key,
// stopping and continuing, and the ways the terminal ends the program.
#include "terminal/terminal_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/side_panel.h"
#include "dos/failure.h"
#include "support/memory_terminal.h"
#include "support/vt_screen.h"
#include "terminal/ambiguous_width.h"
#include "terminal/late_input.h"
#include "terminal/startup_answers.h"

namespace {

KeyPress Char(char c) {
  return KeyPress::Character(static_cast<std::uint8_t>(c));
}

// Every cell shows a letter, so a frame that leaves one out is seen.
ScreenMemoryRecord LetteredScreen() {
  ScreenMemoryRecord screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.At(column, row) = {static_cast<std::uint8_t>('A' + (row + column) % 26), 0x1F};
    }
  }
  return screen;
}

// Whether `bytes` alone, on a blank terminal, show every cell of `screen`:
// a whole repaint, not an update of what changed.
bool ShowsWholeScreen(const std::string& bytes, const ScreenMemoryRecord& screen) {
  VtScreen shown(kScreenColumns, kScreenRows);
  shown.Play(bytes);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (shown.At(column, row).glyph != screen.At(column, row).character) return false;
    }
  }
  return true;
}

bool Contains(const std::string& bytes, std::string_view piece) {
  return bytes.find(piece) != std::string::npos;
}

struct Rig {
  explicit Rig(TerminalSize size = {80, 25}, bool jobControl = true)
      : port(size, jobControl), device(port, TerminalCapabilities{}) {
    device.Start();
  }
  KeyPress Read() { return device.ReadKeyPress(screen); }

  MemoryTerminal port;
  TerminalDevice device;
  ScreenMemoryRecord screen = LetteredScreen();
};

TEST(TerminalDevice, KeysTypedWhileTooSmallActOnceTheScreenFits) {
  Rig rig({70, 20});
  rig.port.Type("ab");
  rig.port.Resize(80, 25, 100);
  rig.port.Type("c", 10);
  EXPECT_EQ(rig.Read(), Char('a'));
  EXPECT_EQ(rig.port.Now(), 100) << "a key acted before the screen could be shown";
  const auto& writes = rig.port.Writes();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_TRUE(Contains(writes[0], TooSmallNotice(70, 20)));
  EXPECT_FALSE(Contains(writes[0], "ABCDEF"));
  EXPECT_TRUE(ShowsWholeScreen(writes[1], rig.screen));
  EXPECT_EQ(rig.Read(), Char('b'));
  EXPECT_EQ(rig.Read(), Char('c'));
}

// Ctrl-C and Ctrl-Z need no screen: they act at once, even behind held keys.
TEST(TerminalDevice, BreakAndStopDoNotWaitForTheScreen) {
  {
    Rig rig({70, 20});
    rig.port.Type("ab");
    rig.port.Type("\x03", 5);
    rig.port.Type("c", 5);
    rig.port.Resize(80, 25, 100);
    EXPECT_EQ(rig.Read(), KeyPress::Break());
    EXPECT_EQ(rig.port.Now(), 5);
    EXPECT_EQ(rig.Read(), Char('c')) << "the keys held before the Break were not emptied";
  }
  {
    Rig rig({70, 20});
    rig.port.Type("a\x1a");
    rig.port.Resize(80, 25, 100);
    EXPECT_EQ(rig.Read(), Char('a'));
    EXPECT_EQ(rig.port.Stops(), 1);
  }
}

TEST(TerminalDevice, BreakEmptiesTheTypedAheadKeys) {
  {  // typed behind keys, in one read
    Rig rig;
    rig.port.Type(
        "ab\x03"
        "c");
    EXPECT_EQ(rig.Read(), KeyPress::Break());
    EXPECT_EQ(rig.Read(), Char('c'));
  }
  {  // SIGINT while typed keys wait, and a sequence half arrived
    Rig rig;
    rig.port.Type("ab\x1b[1");
    EXPECT_EQ(rig.Read(), Char('a'));
    rig.port.Raise(SIGINT);
    EXPECT_EQ(rig.Read(), KeyPress::Break());
    rig.port.Type("c");
    EXPECT_EQ(rig.Read(), Char('c'));
  }
}

TEST(TerminalDevice, EveryResizeRepaintsAndATooSmallOneShowsTheNotice) {
  Rig rig;
  rig.port.Resize(70, 20);
  rig.port.Resize(100, 30, 10);
  rig.port.Resize(100, 30, 10);  // a resize that ends at the same size
  rig.port.Type("x", 10);
  EXPECT_EQ(rig.Read(), Char('x'));
  const auto& writes = rig.port.Writes();
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_TRUE(ShowsWholeScreen(writes[0], rig.screen));
  EXPECT_TRUE(Contains(writes[1], TooSmallNotice(70, 20)));
  EXPECT_FALSE(Contains(writes[1], "ABCDEF"));
  EXPECT_TRUE(ShowsWholeScreen(writes[2], rig.screen));
  EXPECT_TRUE(ShowsWholeScreen(writes[3], rig.screen));
  // Nothing changed, nothing resized: the next wait sends nothing.
  rig.port.Type("y");
  EXPECT_EQ(rig.Read(), Char('y'));
  EXPECT_EQ(writes.size(), 4u);
}

TEST(TerminalDevice, StopAndContinueRepaint) {
  struct Case {
    const char* what;
    std::function<void(MemoryTerminal&)> event;
    int stops;
  };
  const std::vector<Case> cases = {
      {"Ctrl-Z typed", [](MemoryTerminal& port) { port.Type("\x1a"); }, 1},
      {"SIGTSTP", [](MemoryTerminal& port) { port.Signal(SIGTSTP); }, 1},
      {"SIGCONT after a stop by someone else", [](MemoryTerminal& port) { port.Signal(SIGCONT); },
       0},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.event(rig.port);
    rig.port.Type("x", 10);
    EXPECT_EQ(rig.Read(), Char('x')) << c.what;
    EXPECT_EQ(rig.port.Stops(), c.stops) << c.what;
    EXPECT_FALSE(rig.port.RawWhileStopped()) << c.what;
    EXPECT_FALSE(rig.port.FullScreenWhileStopped()) << c.what;
    EXPECT_TRUE(rig.port.Raw()) << c.what;
    const auto& writes = rig.port.Writes();
    ASSERT_GE(writes.size(), 2u) << c.what;
    EXPECT_TRUE(ShowsWholeScreen(writes.back(), rig.screen)) << c.what;
    const bool left = std::find(writes.begin(), writes.end(), "\x1b[?1049l") != writes.end();
    EXPECT_EQ(left, c.stops > 0) << c.what << ": the full screen is left for a stop only";
  }
  Rig withoutJobControl({80, 25}, false);
  withoutJobControl.port.Type("\x1a");
  EXPECT_EQ(withoutJobControl.Read(), Char('\x1a'));
  EXPECT_EQ(withoutJobControl.port.Stops(), 0);
}

// An ending signal that arrives as the terminal is given back (the wait for
// its answers): before a launcher, the program ends there and starts
// nothing; at the close, it is the status the program ends with.
TEST(TerminalDevice, AnEndingSignalAsTheTerminalIsGivenBackEndsTheProgram) {
  Rig beforeLauncher;
  beforeLauncher.port.Raise(SIGTERM);
  int status = -1;
  try {
    beforeLauncher.device.Suspend();
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_FALSE(beforeLauncher.port.Raw());
  beforeLauncher.device.Close("bye\r\n");
  EXPECT_EQ(beforeLauncher.device.EndSignalAtClose(), 0);  // ended by it already

  Rig atTheExit;
  atTheExit.port.Raise(SIGHUP);
  atTheExit.device.Close("bye\r\n");
  EXPECT_EQ(atTheExit.device.EndSignalAtClose(), SIGHUP);
}

TEST(TerminalDevice, EndingSignalsAndALostTerminalEndTheProgram) {
  struct Case {
    const char* what;
    std::function<void(MemoryTerminal&)> event;
    int status;
  };
  const std::vector<Case> cases = {
      {"SIGTERM", [](MemoryTerminal& port) { port.Signal(SIGTERM); }, 128 + SIGTERM},
      {"SIGHUP", [](MemoryTerminal& port) { port.Signal(SIGHUP); }, 128 + SIGHUP},
      {"SIGQUIT", [](MemoryTerminal& port) { port.Signal(SIGQUIT); }, 128 + SIGQUIT},
      {"SIGPIPE", [](MemoryTerminal& port) { port.Signal(SIGPIPE); }, 128 + SIGPIPE},
      {"the first of two ending signals",
       [](MemoryTerminal& port) {
         port.Raise(SIGQUIT);
         port.Raise(SIGTERM);
       },
       128 + SIGQUIT},
      {"end of input", [](MemoryTerminal&) {}, 128 + SIGHUP},
      {"a write the terminal refuses as gone", [](MemoryTerminal& port) { port.FailWrites(EIO); },
       128 + SIGHUP},
  };
  for (const Case& c : cases) {
    Rig rig;
    c.event(rig.port);
    int status = -1;
    try {
      rig.Read();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, c.status) << c.what;
    // Given back, and no closing text after a signal.
    rig.device.Close("bye\r\n");
    EXPECT_FALSE(rig.port.Raw()) << c.what;
    EXPECT_FALSE(rig.port.InFullScreen()) << c.what;
    EXPECT_FALSE(rig.port.SignalsInstalled()) << c.what;
    for (const std::string& write : rig.port.Writes()) EXPECT_FALSE(Contains(write, "bye"));
  }
}

// The device hands the decoder the port's time: an ESC waits for the
// escape delay (25 ms) and no longer.
TEST(TerminalDevice, EscapeWaitsForTheDelayOnThePortsClock) {
  {
    Rig rig;
    rig.port.Type("\x1b");
    rig.port.Type("x", 5);
    EXPECT_EQ(rig.Read(), KeyPress::Extended(45)) << "ESC and x at once is Alt+X";
  }
  {
    Rig rig;
    rig.port.Type("\x1b");
    rig.port.Type("x", 100);
    EXPECT_EQ(rig.Read(), Char('\x1b'));
    EXPECT_EQ(rig.port.Now(), 25);
    EXPECT_EQ(rig.Read(), Char('x'));
  }
}

// A look without waiting shows the screen and takes a key that is there; a
// lone ESC stays in the decoder until its delay has passed, and is not lost.
TEST(TerminalDevice, PollTakesAKeyThatIsThereWithoutWaiting) {
  Rig rig;
  rig.port.Type("q");
  rig.port.Type("\x1b", 10);
  rig.port.Type("z", 100);
  EXPECT_EQ(rig.device.PollKeyPress(rig.screen), Char('q'));
  EXPECT_TRUE(ShowsWholeScreen(rig.port.Writes().back(), rig.screen)) << "the first look shows it";
  EXPECT_EQ(rig.device.PollKeyPress(rig.screen), std::nullopt) << "nothing typed yet";
  EXPECT_EQ(rig.port.Now(), 0) << "a look does not wait";
  EXPECT_EQ(rig.Read(), Char('\x1b'));
  EXPECT_EQ(rig.Read(), Char('z'));
}

// Held keys over a slow link: a read ends on the ESC of a sequence whose
// rest is already in the terminal's buffer while the frames for the keys
// before it take 100 ms each. The rest is read at the next look, however
// late, and the key is whole: never a lone ESC (the program's end) and
// typed characters (a "D" launches the game).
TEST(TerminalDevice, HeldKeysReadLateStayWholeKeys) {
  const KeyPress down = KeyPress::Extended(80);
  struct Case {
    const char* what;
    Milliseconds restAfter;  // after the first read's bytes
  };
  const std::vector<Case> cases = {
      {"the rest in the buffer at once", 1},
      {"the rest 10 ms after the deadline, before the next look", 135},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.port.SlowWrites(100);
    rig.port.Type("a\x1b[B\x1b");
    rig.port.Type("[B", c.restAfter);
    rig.port.Type("x", 1000);
    std::vector<KeyPress> keys;
    for (int i = 0; i < 4; ++i) {
      ++rig.screen.At(1, 1).character;  // each key changes the screen: a frame each
      keys.push_back(rig.Read());
    }
    EXPECT_EQ(keys, (std::vector<KeyPress>{Char('a'), down, down, Char('x')})) << c.what;
  }
}

// The screen lays its panel out again from inside the key wait when the
// terminal is resized: the new layout is drawn at the resize, and the wait
// goes on to the next real key.
TEST(TerminalDevice, AResizeLaysThePanelOutAgainInsideTheWait) {
  static MemoryTerminal* port = nullptr;
  static std::vector<Milliseconds> laidOut;
  laidOut.clear();
  Rig rig({200, 50});
  port = &rig.port;
  AttachConsoleDevice(&rig.device);
  SetSidePanelLayout([] {
    laidOut.push_back(port->Now());
    const PanelRoom room = SidePanelRoomNow();
    OpenSidePanel(room);
    const std::string size = std::to_string(room.columns) + "x" + std::to_string(room.rows);
    WritePanelText(1, 1, 0x0E, std::u32string(size.begin(), size.end()));
  });
  LayOutSidePanelAgain();
  rig.port.Resize(111, 25, 10);
  rig.port.Type("x", 1000);
  EXPECT_EQ(rig.Read(), Char('x'));
  EXPECT_EQ(laidOut, (std::vector<Milliseconds>{0, 10}));
  VtScreen shown(111, 25);
  for (const std::string& write : rig.port.Writes()) shown.Play(write);
  std::string row;
  for (int column = 82; column <= 86; ++column) row += static_cast<char>(shown.At(column, 1).glyph);
  EXPECT_EQ(row, "30x25");
  AttachConsoleDevice(nullptr);
  ResetSidePanel();
}

std::string AllWritten(const MemoryTerminal& port) {
  std::string written;
  for (const std::string& write : port.Writes()) written += write;
  return written;
}

bool AnyNonAscii(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The questions go out with the first frame, in its write, and nothing waits
// for their answer: keys typed before, among and after the answers are kept;
// the answer that box drawing takes two columns redraws everything in plain
// ASCII whenever it comes; a terminal that never answers is given back
// without the second's wait.
TEST(TerminalDevice, TheFirstFrameAsksAndNeverWaitsForTheAnswer) {
  struct Row {
    const char* what;
    std::string answer;  // typed after "a"; empty: never answers
    Milliseconds after;
    bool ascii;
    Milliseconds closedAfter;  // after the last key
    LateInputWait exitWait;
  };
  const Row rows[] = {
      {"wide, at once", "\x1b[2;3R\x1b[?1;2c", 0, true, 0, {kLateInputPatience, 0}},
      {"wide, late", "\x1b[2;3R\x1b[?1;2c", 3000, true, 0, {kLateInputPatience, 0}},
      {"wide, split", "\x1b[2;3R\x1b[?6", 0, true, 0, {kLateInputPatience, 0}},
      {"narrow", "\x1b[2;2R\x1b[?62;22c", 0, false, 0, {kLateInputPatience, 0}},
      // Still on its way at the exit: waited for with the exit's own answer.
      {"not yet", "", 0, false, 0, {kLateInputPatience - 15, 1}},
      {"never", "", 0, false, 1000, {kUnansweredPatience, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Rig rig({120, 30});
    rig.screen.At(1, 1) = {0xC9, 0x1A};  // a frame's corner
    rig.port.Type("a", 5);
    if (!row.answer.empty()) rig.port.Type(row.answer, row.after);
    if (row.answer.ends_with("?6")) rig.port.Type("2c", 1);
    rig.port.Type("b", 10);
    EXPECT_EQ(rig.Read(), Char('a'));
    ASSERT_FALSE(rig.port.Writes().empty());
    const std::string first = rig.port.Writes().front();
    EXPECT_TRUE(Contains(first, kWidthQuestion)) << "the width asked before the first frame";
    EXPECT_TRUE(Contains(first, "\xe2\x95\x94")) << "the first frame drawn with the question";
    EXPECT_EQ(rig.Read(), Char('b')) << "an answer read as keys";
    EXPECT_EQ(rig.device.SidePanelRoom().unicode, !row.ascii);
    rig.port.Type("c");
    EXPECT_EQ(rig.Read(), Char('c'));
    VtScreen shown(120, 30);
    shown.Play(AllWritten(rig.port));
    EXPECT_EQ(shown.At(1, 1).glyph, row.ascii ? U'+' : U'\u2554');
    if (row.ascii) {
      EXPECT_FALSE(AnyNonAscii(rig.port.Writes().back()));
    }
    rig.port.Type("d", row.closedAfter);
    EXPECT_EQ(rig.Read(), Char('d'));
    rig.device.Close("");
    EXPECT_EQ(rig.port.LateWait().patienceMs, row.exitWait.patienceMs);
    EXPECT_EQ(rig.port.LateWait().owedEarlier, row.exitWait.owedEarlier);
  }
}

// A terminal whose entry gives it 16 colours is asked for a colour of the
// 256-colour palette with the first frame; one that tells it is drawn anew in
// the VGA's colours. A palette chosen or known is not asked about.
TEST(TerminalDevice, ATerminalThatTellsAPaletteColourGetsTheVgaColours) {
  struct Row {
    const char* what;
    TerminalCapabilities capabilities;
    std::string answer;
    bool asked;
    bool vga;
  };
  TerminalCapabilities sixteen;
  sixteen.colours = 16;
  TerminalCapabilities chosen = sixteen;
  chosen.palette = Palette::Ansi;
  TerminalCapabilities known;
  known.colours = 256;
  TerminalCapabilities plain = sixteen;
  plain.noColour = true;
  const std::string told = "\x1b]4;19;rgb:0000/0000/afaf\x1b\\\x1b[?1;2c";
  const Row rows[] = {
      {"told", sixteen, told, true, true},
      {"not told", sixteen, "\x1b[?1;2c", true, false},
      {"FSTARTER_PALETTE=ansi", chosen, told, false, false},
      {"256 colours", known, "\x1b[?1;2c", false, true},
      {"NO_COLOR", plain, told, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryTerminal port({80, 25});
    TerminalDevice device(port, row.capabilities);
    device.Start();
    const ScreenMemoryRecord screen = LetteredScreen();
    port.Type(row.answer);
    port.Type("a");
    EXPECT_EQ(device.ReadKeyPress(screen), Char('a')) << "the answer read as a key";
    EXPECT_EQ(Contains(port.Writes().front(), kColourQuestion), row.asked);
    EXPECT_EQ(Contains(port.Writes().back(), "48;5;"), row.vga);
    device.Close("");
  }
}

}  // namespace

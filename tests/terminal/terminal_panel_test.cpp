// The side panel on the terminal: the room the device reports, the panel's
// cells on a model terminal right of the screen, what a change of it sends,
// and that the screen's bytes are the same with a panel as without.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>
#include "console/console.h"
#include "console/side_panel.h"

#include "support/memory_terminal.h"
#include "support/terminal_shows.h"
#include "support/vt_screen.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_output.h"

namespace {

// Every cell a different glyph and colour, braille among them, so a frame
// that leaves one out or puts one in the wrong place is seen.
SidePanelRecord LetteredPanel(int columns, int rows) {
  SidePanelRecord panel{true, columns, rows, {}, 1};
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const int n = row * 7 + column;
      const char32_t glyph = n % 3 == 0 ? char32_t{0x2800} + static_cast<char32_t>(n % 256)
                                        : U'a' + static_cast<char32_t>(n % 26);
      panel.cells.push_back({glyph, static_cast<std::uint8_t>(0x10 + n % 0x70)});
    }
  }
  return panel;
}

ScreenMemoryRecord LetteredScreen() {
  ScreenMemoryRecord screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.At(column, row) = {static_cast<std::uint8_t>('A' + (row + column) % 26), 0x1F};
    }
  }
  return screen;
}

std::string Shows(const VtScreen& terminal, const ScreenMemoryRecord& screen,
                  const SidePanelRecord& panel, const PanelRoom& room) {
  const std::string difference = FirstDifference(terminal, screen, Utf8Glyphs());
  return difference.empty() ? FirstPanelDifference(terminal, panel, room) : difference;
}

// Whether `withPanel` is `plain` with one run of bytes (the panel's, and the
// way back from it) put in: the screen's own bytes before and after it are
// the same.
bool OneRunPutIn(const std::string& withPanel, const std::string& plain) {
  std::size_t same = 0;
  while (same < plain.size() && same < withPanel.size() && plain[same] == withPanel[same]) ++same;
  const std::string_view rest = std::string_view(plain).substr(same);
  return withPanel.size() >= plain.size() && std::string_view(withPanel).ends_with(rest);
}

struct Rig {
  explicit Rig(TerminalSize size, bool utf8 = true) : Rig(size, Capabilities(utf8)) {}
  Rig(TerminalSize size, TerminalCapabilities capabilities)
      : port(size), device(port, std::move(capabilities)) {
    device.Start();
    ResetSidePanel();
  }
  ~Rig() { ResetSidePanel(); }
  static TerminalCapabilities Capabilities(bool utf8) {
    TerminalCapabilities capabilities;
    capabilities.utf8 = utf8;
    return capabilities;
  }
  void Read() { device.ReadKeyPress(screen); }
  // A model terminal of `size` that played the writes from `first` on.
  VtScreen Played(TerminalSize size, std::size_t first = 0) const {
    VtScreen terminal(size.columns, size.rows);
    for (std::size_t i = first; i < port.Writes().size(); ++i) terminal.Play(port.Writes()[i]);
    return terminal;
  }

  MemoryTerminal port;
  TerminalDevice device;
  ScreenMemoryRecord screen = LetteredScreen();
};

TEST(SidePanelOnTerminal, RoomIsWhatIsLeftRightOfTheScreenAndTheGap) {
  struct Case {
    TerminalSize size;
    bool utf8;
    PanelRoom room;
    bool asciiOutline = false;  // FSTARTER_OUTLINE=ascii
  };
  const Case cases[] = {
      {{120, 40}, true, {39, 40, true}},
      {{120, 40}, true, {39, 40, true, true}, true},
      {{110, 25}, false, {29, 25, false}},
      {{109, 25}, true, {}},
      {{80, 25}, true, {}},
      {{200, 24}, true, {}},  // the screen itself does not fit
      {{65535, 65535}, true, {kMostPanelColumns, kMostPanelRows, true}},  // what a pty may claim
  };
  for (const Case& c : cases) {
    TerminalCapabilities capabilities = Rig::Capabilities(c.utf8);
    capabilities.asciiOutline = c.asciiOutline;
    Rig rig(c.size, capabilities);
    EXPECT_EQ(rig.device.SidePanelRoom(), c.room) << c.size.columns << "x" << c.size.rows;
  }
}

TEST(SidePanelOnTerminal, WideTerminalShowsThePanelRightOfTheScreen) {
  for (const bool utf8 : {true, false}) {
    Rig rig({120, 40}, utf8);
    SidePanel = LetteredPanel(39, 40);
    rig.port.Type("x", 10);  // after the first frame: a key typed ahead defers the panel
    rig.Read();
    const PanelRoom room = rig.device.SidePanelRoom();
    VtScreen terminal = rig.Played({120, 40});
    EXPECT_EQ(FirstPanelDifference(terminal, SidePanel, room), "") << "utf8 " << utf8;
    if (!utf8) {
      EXPECT_EQ(terminal.At(82 + 1, 1).glyph, U'?') << "braille without UTF-8";
    }
  }
}

TEST(SidePanelOnTerminal, NarrowTerminalShowsNothingBesideTheScreen) {
  for (const TerminalSize size : {TerminalSize{80, 25}, TerminalSize{109, 25}}) {
    Rig plain(size);
    plain.port.Type("x");
    plain.Read();
    Rig rig(size);
    SidePanel = LetteredPanel(30, 25);
    rig.port.Type("x");
    rig.Read();
    EXPECT_EQ(rig.port.Writes(), plain.port.Writes()) << size.columns;
    EXPECT_EQ(FirstPanelDifference(rig.Played(size), SidePanel, rig.device.SidePanelRoom()), "");
  }
}

TEST(SidePanelOnTerminal, OneChangedCellSendsOnlyThatCell) {
  const ScreenMemoryRecord screen = LetteredScreen();
  SidePanelRecord panel = LetteredPanel(30, 25);
  const PanelRoom room{30, 25, true};
  SentFrame sent;
  VtScreen terminal(111, 25);
  std::string out;
  AppendFrame(screen, panel, room, OutputStyle{}, sent, out);
  terminal.Play(out);
  panel.cells[2 * 30 + 4] = {U'⣿', panel.cells[2 * 30 + 4].attribute};
  ++panel.writeCount;
  out.clear();
  AppendFrame(screen, panel, room, OutputStyle{}, sent, out);
  terminal.Play(out);
  // The cell, then back to the screen's cursor and colours: 25 bytes.
  EXPECT_EQ(out, "\x1b[3;86H\x1b[92;42m\xe2\xa3\xbf\x1b[H\x1b[97;44m");
  EXPECT_EQ(Shows(terminal, screen, panel, room), "");
  out.clear();
  AppendFrame(screen, panel, room, OutputStyle{}, sent, out);
  EXPECT_EQ(out, "") << "an unchanged panel sends nothing";
}

TEST(SidePanelOnTerminal, HiddenOrShrunkPanelIsErased) {
  const ScreenMemoryRecord screen = LetteredScreen();
  const PanelRoom room{39, 40, true};
  struct Case {
    const char* name;
    SidePanelRecord after;
  };
  const Case cases[] = {
      {"hidden", SidePanelRecord{false, 0, 0, {}, 2}},
      {"narrower and shorter",
       [] {
         SidePanelRecord panel = LetteredPanel(20, 10);
         panel.writeCount = 2;
         return panel;
       }()},
  };
  for (const Case& c : cases) {
    SentFrame sent;
    VtScreen terminal(120, 40);
    std::string out;
    AppendFrame(screen, LetteredPanel(39, 40), room, OutputStyle{}, sent, out);
    AppendFrame(screen, c.after, room, OutputStyle{}, sent, out);
    terminal.Play(out);
    EXPECT_EQ(Shows(terminal, screen, c.after, room), "") << c.name;
  }
}

TEST(SidePanelOnTerminal, ResizeToNarrowAndBackRepaintsThePanelWhole) {
  Rig rig({120, 40});
  SidePanel = LetteredPanel(39, 40);
  rig.port.Type("a");
  rig.port.Resize(100, 30, 10);
  rig.port.Type("b", 10);
  rig.port.Resize(120, 40, 10);
  rig.port.Type("c", 10);
  rig.Read();
  rig.Read();
  const std::size_t narrow = rig.port.Writes().size() - 1;
  EXPECT_EQ(Shows(rig.Played({100, 30}, narrow), rig.screen, SidePanel, {}), "");
  rig.Read();
  const std::size_t wide = rig.port.Writes().size() - 1;
  EXPECT_EQ(Shows(rig.Played({120, 40}, wide), rig.screen, SidePanel, {39, 40, true}), "");
}

// The screen's bytes of each frame, and so the picker's per key, are those
// of the same frames without a panel, whether or not the cursor shows.
TEST(SidePanelOnTerminal, ScreenBytesAreTheSameWithAPanelAsWithout) {
  for (const bool cursorShown : {true, false}) {
    ScreenMemoryRecord screen = LetteredScreen();
    screen.cursorStart = cursorShown ? 6 : 0x20;
    SidePanelRecord panel = LetteredPanel(30, 25);
    const PanelRoom room{30, 25, true};
    SentFrame with, without;
    for (int frame = 0; frame < 6; ++frame) {
      std::string panelBytes, plainBytes;
      AppendFrame(screen, panel, room, OutputStyle{}, with, panelBytes);
      AppendFrame(screen, OutputStyle{}, without, plainBytes);
      EXPECT_TRUE(OneRunPutIn(panelBytes, plainBytes))
          << "frame " << frame << "\nwith the panel: " << panelBytes << "\nwithout: " << plainBytes;
      // A key's change: a highlight moves on the screen, the panel changes.
      screen.At(3, 4 + frame) = {'>', static_cast<std::uint8_t>(0x5E + frame)};
      screen.cursorColumn = static_cast<std::uint8_t>(10 + frame);
      panel.cells[static_cast<std::size_t>(frame * 31)] = {U'#', 0x4F};
      ++panel.writeCount;
    }
  }
}

TEST(SidePanelOnTerminal, GlyphsGoOutAsTheTerminalCanShowThem) {
  struct Case {
    char32_t glyph;
    bool utf8;
    std::string_view sent;
  };
  const Case cases[] = {
      {U'A', false, "A"},     {U'⠿', true, "\xe2\xa0\xbf"},
      {U'⠿', false, "?"},     {U'é', true, "\xc3\xa9"},
      {U'é', false, "?"},     {U'\x1b', true, "?"},
      {U'\x9b', true, "?"},   {U'界', true, "?"},
      {U'\u0301', true, "?"}, {U'\U0001F600', true, "?"},
      {0, false, " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PanelGlyph(c.glyph, c.utf8).view(), c.sent)
        << static_cast<unsigned>(c.glyph) << " utf8 " << c.utf8;
  }
}

// Keys typed ahead (a held Down in the picker) change the panel with each
// key: the frames drawn while more keys wait leave it alone, and the frame
// after the last one draws it, once. The screen follows every key.
TEST(SidePanelOnTerminal, ThePanelIsDrawnOnceForKeysTypedAhead) {
  Rig rig({120, 40});
  SidePanel = LetteredPanel(39, 40);
  rig.port.Type("abc", 10);
  rig.port.Type("d", 1000);
  rig.Read();
  const std::size_t before = rig.port.Writes().size();
  const std::u32string marks = U"#%&";  // no letter of the screen, no byte of a sequence
  for (const char32_t mark : marks) {
    WritePanelText(1, 1, 0x0E, std::u32string(1, mark));  // as the picker's highlight moves
    ++rig.screen.At(1, 1).character;
    rig.Read();
    EXPECT_EQ(FirstDifference(rig.Played({120, 40}), rig.screen, Utf8Glyphs()), "");
  }
  const auto& writes = rig.port.Writes();
  ASSERT_EQ(writes.size(), before + 3);
  const auto drawn = [](const std::string& bytes, const char* mark) {
    return bytes.find(mark) != std::string::npos;
  };
  EXPECT_FALSE(drawn(writes[before], "#")) << "drawn while two keys waited";
  EXPECT_FALSE(drawn(writes[before + 1], "%")) << "drawn while a key waited";
  EXPECT_TRUE(drawn(writes[before + 2], "&"));
  EXPECT_EQ(Shows(rig.Played({120, 40}), rig.screen, SidePanel, {39, 40, true}), "");
}

}  // namespace

// What is taken from terminfo before it is sent.
#include "terminal/terminal_capabilities.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/terminal_glyphs.h"

namespace {

// A delay counts as padding only in the whole form `$<number>`, with an optional tenth, `*` or
// `/`; whatever falls short of it must come through byte for byte. In `$$<2>` the first dollar
// opens nothing and stays, so `$` is left.
TEST(TerminalCapabilities, PaddingIsStrippedAndOnlyPadding) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\x1b(0$<2>", "\x1b(0"},                         // vt220 smacs
      {"\x1b[?5h$<100/>\x1b[?5l", "\x1b[?5h\x1b[?5l"},  // flash, mandatory padding
      {"\x1b[K$<3>", "\x1b[K"},
      {"$<5*>x$<1.5*/>y$<.5>", "xy"},  // proportional, tenths
      {"$<>", "$<>"},                  // no delay: not padding
      {"$<2", "$<2"},
      {"a$<x>", "a$<x>"},
      {"$$<2>", "$"},
      {"", ""},
  };
  for (const auto& [capability, sent] : cases) {
    EXPECT_EQ(WithoutPadding(capability), sent) << capability;
  }
}

// TERM=ansi's line-drawing set is CP437 bytes and controls: ASCII instead.
TEST(TerminalCapabilities, ALineDrawingSetOutsideAsciiIsNotUsed) {
  // Pairs of a line-drawing name and the byte to send for it. The literal is cut after \x19, \x04
  // and \xb1 because a hex escape takes in every hex digit that follows: \x19 and 0 together would
  // be read as \x190.
  const GlyphTable glyphs = FallbackGlyphs(
      "+\x10,\x11-\x18.\x19"
      "0\xdb`\x04"
      "a\xb1"
      "f\xf8g\xf1h\xb0j\xd9k\xbfl\xdam\xc0n\xc5o~p\xc4q\xc4r\xc4s_"
      "t\xc3u\xb4v\xc1w\xc2x\xb3y\xf3z\xf2{"
      "\xe3|\xd8}\x9c~\xfe");
  for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
    EXPECT_FALSE(glyphs[byte].lineDrawing) << byte;
    // Where char is signed, a byte such as 0xDB is negative and would pass as below 0x80 without
    // the cast.
    for (char c : glyphs[byte].view()) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << byte;
  }
  EXPECT_EQ(glyphs[0xC9].view(), "+");
}

// The writer's operations only in the ANSI forms it sends, and erasing only
// where the entry erases in the background colour.
TEST(TerminalCapabilities, FrameOperationsOnlyInTheFormsSent) {
  // An entry that allows all four operations. Its repeat sends the character and then the count
  // less one: five of A go out as A and ESC [4b.
  EntryOperations xterm{
      true,          "\x1b[%p1%dX", "%p1%c\x1b[%p2%{1}%-%db", "\t", 8, "\x1b[%i%p1%d;%p2%dr",
      "\x1b[%p1%dS", "\x1b[%p1%dT"};
  struct Case {
    const char* what;
    std::function<void(EntryOperations&)> change;
    FrameOperations expected;
  };
  // Expected values stand in the order erase, repeat, tabs, scroll region. The other repeat form
  // sends the full count, and -1 is how terminfo reports an absent number.
  const std::vector<Case> cases = {
      {"all", [](auto&) {}, {true, true, true, true}},
      {"no bce", [](auto& e) { e.backgroundErase = false; }, {false, true, true, true}},
      {"no ech", [](auto& e) { e.eraseCharacters.clear(); }, {false, true, true, true}},
      {"rep in another form",
       [](auto& e) { e.repeat = "%p1%c\x1b[%p2%db"; },
       {true, false, true, true}},
      {"tabs every 4", [](auto& e) { e.tabWidth = 4; }, {true, true, false, true}},
      {"no initial tabs", [](auto& e) { e.tabWidth = -1; }, {true, true, false, true}},
      {"no indn", [](auto& e) { e.scrollUp.clear(); }, {true, true, true, false}},
      {"nothing", [](auto& e) { e = {}; }, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one case's change doesn't reach the next.
    EntryOperations entry = xterm;
    c.change(entry);
    const FrameOperations got = FrameOperationsOf(entry);
    EXPECT_EQ(got.eraseCharacters, c.expected.eraseCharacters) << c.what;
    EXPECT_EQ(got.repeat, c.expected.repeat) << c.what;
    EXPECT_EQ(got.tabs, c.expected.tabs) << c.what;
    EXPECT_EQ(got.scrollRegion, c.expected.scrollRegion) << c.what;
  }
}

// This machine's entries as ncurses has them.
TEST(TerminalCapabilities, FrameOperationsOfRealEntries) {
  struct Case {
    const char* term;
    FrameOperations expected;
  };
  const Case cases[] = {
      {"xterm-256color", {true, true, true, true}},
      {"tmux-256color", {false, false, true, true}},
      {"screen", {false, false, true, true}},
      {"linux", {true, false, true, false}},  // no SU and SD
      {"vt100", {false, false, true, false}},
      {"no-such-terminal", {false, false, false, false}},
  };
  const char* before = std::getenv("TERM");
  // Copied before the loop, since setenv may invalidate the pointer from getenv; the optional
  // keeps an unset TERM apart from an empty one.
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  const int fd = open("/dev/null", O_RDWR);
  for (const Case& c : cases) {
    setenv("TERM", c.term, 1);
    // TERM has to be read anew on each call: a result kept from the first case would fail the
    // later ones.
    const FrameOperations got = ReadTerminalCapabilities(fd).operations;
    EXPECT_EQ(got.eraseCharacters, c.expected.eraseCharacters) << c.term;
    EXPECT_EQ(got.repeat, c.expected.repeat) << c.term;
    EXPECT_EQ(got.tabs, c.expected.tabs) << c.term;
    EXPECT_EQ(got.scrollRegion, c.expected.scrollRegion) << c.term;
  }
  close(fd);
  // The environment belongs to the whole process, so later tests must find TERM as it was, unset
  // included.
  if (saved) {
    setenv("TERM", saved->c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

}  // namespace

// A path or a value in a message as the terminal is to show it: what it can
// show stays as it stands, and every control byte shows as a map name's
// byte does, so that none reaches the terminal as a control.
#include "console/shown_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ShownText, ControlsShowAsANamesBytesDo) {
  struct Case {
    std::string text;
    bool unicode;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"/home/zoë/duke 3d/~!$%", true, "/home/zoë/duke 3d/~!$%"},
      {"G\x1b]0;PWNED\x07x", true, "G←]0;PWNED•x"},
      {"a\nb\rc\td", true, "a◙b♪c○d"},
      {"del\x7f", true, "del⌂"},
      {"c1 \xc2\x9b csi", true, "c1 ┬¢ csi"},  // U+009B: CSI on some terminals
      {"raw \x9b", true, "raw ¢"},             // no UTF-8: shown as its byte
      {"cut \xc3", true, "cut ├"},
      {"G\x1b[2Jx\n", false, "G<[2Jxo"},
      {"raw \x9b, latin \xe9", false, "raw c, latin \xe9"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.text, c.unicode), c.shown) << c.text;
  // Lines printed whole keep their ends and tabs; a lone carriage return,
  // which would let a line be written over, does not stand.
  EXPECT_EQ(ShownLines("one\ttwo\r\nthree\rfour\x1b[A\n", true), "one\ttwo\r\nthree♪four←[A\n");
}

}  // namespace

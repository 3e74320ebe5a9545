// What --find and --lan print of the hosts found: names from another
// machine never reach the terminal or a script as the bytes they came as.
#include "net/lan_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

FoundHost Host(std::string address, std::string name, std::string map) {
  return {std::move(address), {1, 2, 21213, 1, 4, std::move(name), std::move(map)}};
}

TEST(LanListing, ColumnsLineUpAndTabsSeparateFieldsForScripts) {
  EXPECT_EQ(FoundHostsHead(), "ADDRESS         PORT  HOST         MAP          PLAYERS\n");
  EXPECT_EQ(FoundHostLine(Host("192.168.1.20", "Duke", "CTF.MAP"), true, false),
            "192.168.1.20    21213 Duke         CTF.MAP      1 of 4\n");
  EXPECT_EQ(FoundHostLine(Host("10.0.0.2", "Duke", ""), false, false),
            "10.0.0.2\t21213\tDuke\t-\t1\t4\n");
  // A long name is cut to its column: the next column stays where it is.
  EXPECT_EQ(FoundHostLine(Host("10.0.0.2", "ABCDEFGHIJKLMNOP", "M.MAP"), true, false),
            "10.0.0.2        21213 ABCDEFGHIJKL M.MAP        1 of 4\n");
}

TEST(LanListing, ControlBytesInANameAreShownNeverSent) {
  const std::string hostile = std::string("a\tb\nc\x1b[2J") + "\x9b" + "d";
  for (const bool columns : {true, false}) {
    for (const bool utf8 : {true, false}) {
      const std::string line = FoundHostLine(Host("10.0.0.2", hostile, hostile), columns, utf8);
      const std::size_t tabs = std::count(line.begin(), line.end(), '\t');
      EXPECT_EQ(tabs, columns ? 0u : 5u) << line;
      EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
      EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
      EXPECT_EQ(line.find('\x9b'), std::string::npos) << line;
    }
  }
}

TEST(LanListing, SeveralHostsAreListedWithWhatToType) {
  const std::string text = SeveralHostsText(
      {Host("10.0.0.2", "Duke", ""), Host("10.0.0.5", "Bob", "E1L1.MAP")}, false, false);
  EXPECT_EQ(text,
            "fstarter: 2 hosts answered on the LAN:\n"
            "10.0.0.2\t21213\tDuke\t-\t1\t4\n"
            "10.0.0.5\t21213\tBob\tE1L1.MAP\t1\t4\n"
            "type one of: fstarter --join ADDRESS\n");
  EXPECT_EQ(NoHostLine(""), "fstarter: no host answered on the LAN\n");
  EXPECT_EQ(JoinCommandFor(Host("10.0.0.2", "", ""), 30000), "10.0.0.2:30000");
}

}  // namespace

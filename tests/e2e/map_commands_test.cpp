// --list-maps on the built program: main.cpp hands the map commands the
// terminal's locale and glyphs, so a name from the disk shows as the locale
// takes it, and its bytes (0x9B is CSI on 8-bit terminals) never go out raw.
#include <gtest/gtest.h>

#include <string>

#include "end_to_end_test.h"
#include "support/map_builder.h"
#include "support/required_tool.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::Quoted;

class MapCommandsOnTheProgram : public e2e::EndToEndTest {
 protected:
  TempGameDir scratch;
};

TEST_F(MapCommandsOnTheProgram, NamesShowAsTheLocaleTakesThem) {
  if (IsSkipped() || HasFailure()) return;
  scratch.MakeDirectory("maps");
  scratch.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");
  scratch.WriteFile(
      "maps/\x9b"
      "50.MAP",
      SquareRoom().Bytes());
  for (const auto& [locale, shown] :
       {std::pair<std::string, std::string>{"C", "c50.MAP\t"}, {"C.UTF-8", "\u00a250.MAP\t"}}) {
    int status = -1;
    const std::string listing = e2e::Run("cd " + Quoted(scratch.Path()) + " && LC_ALL=" + locale +
                                             " " + Quoted(e2e::ProgramPath()) + " --list-maps",
                                         &status);
    EXPECT_EQ(status, 0) << locale;
    EXPECT_TRUE(listing.starts_with(shown)) << locale << ": " << listing;
  }
}

}  // namespace

// On a terminal the listing fits its width: main.cpp hands the map commands
// the width of the terminal standard output goes to, and a verdict too long
// for it is cut with the locale's ellipsis.
TEST_F(MapCommandsOnTheProgram, TheListingFitsTheTerminalItGoesTo) {
  if (IsSkipped() || HasFailure()) return;
  if (!OnPath("script")) return MissingTool("script", "Debian package bsdutils");
  scratch.MakeDirectory("maps");
  scratch.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");
  scratch.WriteFile("maps/ROOM.MAP", SquareRoom().Bytes());
  scratch.WriteFile("maps/CUT.MAP", SquareRoom().Bytes().substr(0, 40));
  for (const auto& [locale, mark] :
       {std::pair<std::string, std::string>{"C", "..."}, {"C.UTF-8", "\u2026"}}) {
    int status = -1;
    const std::string inner = "stty cols 60 rows 25; LC_ALL=" + locale + " " +
                              Quoted(e2e::ProgramPath()) + " --list-maps";
    const std::string listing = e2e::Run(
        "cd " + Quoted(scratch.Path()) + " && script -qc " + Quoted(inner) + " /dev/null", &status);
    EXPECT_EQ(status, 0) << locale;
    EXPECT_NE(listing.find("CUT.MAP"), std::string::npos) << listing;
    EXPECT_NE(listing.find(mark), std::string::npos) << locale << ": " << listing;
    std::size_t start = 0;
    for (std::size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = listing.substr(start, end - start);
      if (line.ends_with('\r')) line.pop_back();
      std::size_t columns = 0;
      for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 60u) << locale << ": " << line;
    }
  }
}

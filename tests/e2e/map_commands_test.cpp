// --list-maps on the built program: main.cpp hands the map commands the
// terminal's locale and glyphs, so a name from the disk shows as the locale
// takes it, and its bytes (0x9B is CSI on 8-bit terminals) never go out raw.
#include <gtest/gtest.h>

#include <string>

#include "end_to_end_test.h"
#include "support/map_builder.h"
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

// Reading the player's name and the macros from duke3d.cfg.
#include "config/game_config_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/config_lines.h"
#include "dos/failure.h"
#include "dos/seams.h"
#include "match/match_settings.h"
#include "support/case_name.h"
#include "support/screen_text.h"
#include "support/temp_game_dir.h"

namespace {

// Checks what ReadGameConfig takes from duke3d.cfg into the global MatchSettings, and how it finds
// or refuses the file. The table feeds it whole files and compares the name and all ten macros.
// The other tests inject faults or put odd entries in the directory, and expect either a
// RuntimeError or the values of the right file. The last one tries the line helpers directly.
struct ReaderCase {
  const char* what;
  std::string file;
  std::string name;
  std::vector<std::pair<int, std::string>> macros;  // entry, value
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
  *out << c.what;
}

class GameConfigReading : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(GameConfigReading, FillsNameAndMacros) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", GetParam().file);
  ReadGameConfig();
  EXPECT_EQ(MatchSettings.PlayerName, GetParam().name);
  // An entry the case does not list must be empty, so a value left from an earlier read fails too.
  for (int k = 1; k <= 10; ++k) {
    std::string expected;
    for (const auto& [entry, value] : GetParam().macros) {
      if (entry == k) expected = value;
    }
    EXPECT_EQ(MatchSettings.CombatMacro[k], expected) << "macro " << k;
  }
}

// 309 characters, so the line runs past the 255 that are looked at; the rest must be dropped up to
// the line end.
const std::string kLongLine = "Junk = \"" + std::string(300, 'x') + "\"";

// Values are cut to 10 characters for the name and 33 for a macro. The case with 255 letters
// before PlayerName puts the key exactly where the cut falls: if the rest were taken as a new
// line, the name would be found. Texts with a NUL need an explicit length; the 24 here ends at the
// closing quote, so that last line has no line end.
INSTANTIATE_TEST_SUITE_P(
    Table, GameConfigReading,
    ::testing::Values(
        ReaderCase{"empty file", "", "", {}},
        ReaderCase{
            "crlf", "PlayerName = \"Duke\"\r\nCommbatMacro#0 = \"Hi\"\r\n", "Duke", {{1, "Hi"}}},
        ReaderCase{
            "lf only", "PlayerName = \"Duke\"\nCommbatMacro#9 = \"Bye\"\n", "Duke", {{10, "Bye"}}},
        ReaderCase{
            "cr only", "PlayerName = \"Duke\"\rCommbatMacro#1 = \"Two\"", "Duke", {{2, "Two"}}},
        ReaderCase{
            "no quotes or one quote", "PlayerName = Duke\r\nCommbatMacro#2 = \"x\r\n", "", {}},
        ReaderCase{"long values are cut",
                   "PlayerName = \"123456789012345\"\r\nCommbatMacro#3 = \"" +
                       std::string(40, 'm') + "\"\r\n",
                   "1234567890",
                   {{4, std::string(33, 'm')}}},
        ReaderCase{
            "the later line wins", "PlayerName = \"One\"\r\nPlayerName = \"Two\"\r\n", "Two", {}},
        ReaderCase{"keys match case and first column",
                   "playername = \"a\"\r\n PlayerName = \"b\"\r\ncommbatmacro#0 = \"c\"\r\n",
                   "",
                   {}},
        ReaderCase{
            "only one digit after the hash", "CommbatMacro#12 = \"two\"\r\n", "", {{2, "two"}}},
        ReaderCase{
            "no digit after the hash", "CommbatMacro#x = \"a\"\r\nCommbatMacro#\r\n", "", {}},
        ReaderCase{"three quotes", "PlayerName = \"ab\"cd\"\r\n", "ab", {}},
        ReaderCase{
            "ctrl-z ends the file", "PlayerName = \"A\"\r\n\x1aPlayerName = \"B\"\r\n", "A", {}},
        ReaderCase{"a long line is skipped past its 255th character",
                   kLongLine + "\r\nPlayerName = \"After\"\r\n",
                   "After",
                   {}},
        ReaderCase{"a key beyond the 255th character is not seen",
                   std::string(255, 'y') + "PlayerName = \"x\"\r\n",
                   "",
                   {}},
        ReaderCase{"binary bytes and nuls",
                   std::string("\x00\x01\xff\r\nPlayerName = \"D\x00k\x8e\"\r\n", 24),
                   std::string("D\x00k\x8e", 4),
                   {}},
        ReaderCase{"bytes above 127 kept", "PlayerName = \"J\x94rg\"\r\n", "J\x94rg", {}}),
    CaseName());

TEST(GameConfigReader, ReadOrOpenFailureIsARuntimeError) {
  for (FileOp op : {FileOp::Open, FileOp::Read}) {
    TempGameDir dir;
    // The mixed spelling shows that the message names the file as it stands in the directory.
    dir.WriteFile("Duke3D.Cfg", "PlayerName = \"A\"\r\n");
    InjectFault(op, op == FileOp::Open ? EACCES : EIO);
    try {
      ReadGameConfig();
      FAIL() << "no failure";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, op == FileOp::Open ? 5 : 162);
      EXPECT_EQ(error.place.segment, 2);
      EXPECT_NE(error.words.find("Duke3D.Cfg"), std::string::npos) << error.words;
    }
  }
}

TEST(GameConfigReader, FifoOrDeviceIsRefusedWithoutHanging) {
  // Opening a FIFO to read can wait for a writer for ever, and /dev/zero has no end, so either
  // must be refused before any such wait or read. The second comes through a link, so the check
  // has to look at the link's target.
  for (bool fifo : {true, false}) {
    TempGameDir dir;
    if (fifo) {
      ASSERT_EQ(mkfifo("duke3d.cfg", 0600), 0);
    } else {
      ASSERT_EQ(symlink("/dev/zero", "duke3d.cfg"), 0);
    }
    try {
      ReadGameConfig();
      FAIL() << "no failure";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, 5);
    }
  }
}

// A game directory copied from DOS holds DUKE3D.CFG. Finding it must not
// list the directory, which the map catalogue lists once anyway: with many
// maps each listing costs as much as all the rest of start-up.
TEST(GameConfigReader, FindsTheCapitalisedFileWithoutListingTheDirectory) {
  TempGameDir dir;
  dir.WriteFile("DUKE3D.CFG", "PlayerName = \"A\"\r\n");
  InjectFault(FileOp::ListDirectory, EIO);  // a listing fails: the file would not be found
  EXPECT_TRUE(GameConfigPresent());
  ReadGameConfig();
  EXPECT_EQ(MatchSettings.PlayerName, "A");
  // The fault is still armed because nothing used it up; a listing by either call would have.
  EXPECT_EQ(ArmedFaultCount(), 1u) << "the directory was listed";
}

// A folder or a dangling link named exactly duke3d.cfg does not hide the
// game's DUKE3D.CFG: the program starts and reads it.
TEST(GameConfigReader, AnUnusableEntryOfTheExactNameDoesNotHideTheFile) {
  for (bool folder : {true, false}) {
    TempGameDir dir;
    dir.WriteFile("DUKE3D.CFG", "PlayerName = \"A\"\r\n");
    if (folder) {
      dir.MakeDirectory("duke3d.cfg");
    } else {
      ASSERT_EQ(symlink("gone.cfg", "duke3d.cfg"), 0);
    }
    EXPECT_TRUE(GameConfigPresent()) << folder;
    ReadGameConfig();
    EXPECT_EQ(MatchSettings.PlayerName, "A") << folder;
  }
}

// QuotedValue gives an empty string both for empty quotes and for a missing second quote, so a
// caller cannot tell them apart. LineBeginsWith compares only the key's length, which is why
// VECTORS matches; a line shorter than the key does not.
TEST(ConfigLines, Helpers) {
  EXPECT_EQ(QuotedValue("a \"b\" c"), "b");
  EXPECT_EQ(QuotedValue("a \"\" c"), "");
  EXPECT_EQ(QuotedValue("a \"b"), "");
  EXPECT_TRUE(LineBeginsWith("VECTORS", "VECTOR"));
  EXPECT_FALSE(LineBeginsWith("VECTO", "VECTOR"));
}

}  // namespace

// Rewriting commit.dat and duke3d.cfg: which lines are replaced, and that
// every other byte comes out as it went in, with CR LF line ends.
#include "config/config_rewriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos/failure.h"
#include "match/match_settings.h"
#include "support/temp_game_dir.h"

namespace {

// Runs the two config rewriters on small files in a temporary game directory and compares the
// result byte for byte. Both tables share this struct: a test writes the input, puts known values
// in the global MatchSettings, calls the rewriter and looks for the new text and no leftover
// temporary file. SetStartValues has to come before the values a test sets itself, or it would
// undo them. The later tests check what a refused, failed or finished replacement leaves in the
// directory.
struct RewriteCase {
  const char* name;
  std::string input;
  std::string expected;
};

// gtest picks this up by the argument's type and prints the case's name instead of the struct's
// contents, over 20000 bytes in one case.
void PrintTo(const RewriteCase& c, std::ostream* os) {
  *os << c.name;
}

// The game config reader looks at no more than 255 characters of a line. The rewriter must not cut
// there, so its cases have lines of 1000, 255 and, with a letter added, 256 characters.
const std::string kLong1000(1000, 'x');
const std::string k255(255, 'y');

class LauncherConfigRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(LauncherConfigRewrite, ReplacesItsThreeLines) {
  TempGameDir dir;
  SetStartValues();
  // Differs from the start value of 2, so a rewriter that ignored the setting would be noticed.
  MatchSettings.OptionValue[kPlayersItem] = 4;
  dir.WriteFile("commit.dat", GetParam().input);
  WriteLauncherConfig();
  EXPECT_EQ(dir.ReadFile("commit.dat"), GetParam().expected);
  EXPECT_FALSE(dir.Exists("commit.in"));
}

// A key counts only in capitals at the first column, and the whole line goes with it: VECTORS = 1
// becomes VECTOR = ~. CR, LF and CR LF each end a line. In the two-reads case the CR is byte 8192
// and the LF byte 8193; taken as two line ends, they would add an empty line. The literals break
// off after \x1a where a C follows, since the hex escape would take the C as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherConfigRewrite,
    ::testing::Values(
        RewriteCase{
            "AllThreeAndOthersKept",
            "[Commit]\r\nCOMMTYPE = 1\r\nVECTOR = 0x65\r\n\r\nNUMPLAYERS = 2\r\nPAUSE = 0\r\n",
            "[Commit]\r\nCOMMTYPE = 3\r\nVECTOR = ~\r\n\r\nNUMPLAYERS = 4\r\nPAUSE = 0\r\n"},
        RewriteCase{"KeyFollowedByMoreLetters", "VECTORS = 1\r\nNUMPLAYERSX\r\nCOMMTYPE\r\n",
                    "VECTOR = ~\r\nNUMPLAYERS = 4\r\nCOMMTYPE = 3\r\n"},
        RewriteCase{"LowerCaseOrLeadingBlankKept", "vector = 1\r\n NUMPLAYERS = 2\r\nVECTO\r\n",
                    "vector = 1\r\n NUMPLAYERS = 2\r\nVECTO\r\n"},
        RewriteCase{"EmptyFileBecomesOneEmptyLine", "", "\r\n"},
        RewriteCase{"LastLineGetsALineEnd", "PAUSE = 0\r\nNUMPLAYERS = 2",
                    "PAUSE = 0\r\nNUMPLAYERS = 4\r\n"},
        // The text ends at a Ctrl-Z, so no key after it is replaced; the bytes
        // from the Ctrl-Z on are copied as they stand.
        RewriteCase{"CtrlZEndsTheTextTheRestIsCopied",
                    "A\r\nB\x1a"
                    "C\r\nVECTOR = 1\r\nNUMPLAYERS = 2",
                    "A\r\nB\r\n\x1a"
                    "C\r\nVECTOR = 1\r\nNUMPLAYERS = 2"},
        RewriteCase{"CtrlZAfterAReplacedLine", "NUMPLAYERS = 2\r\n\x1a\x1a\r\n\x1aX",
                    "NUMPLAYERS = 4\r\n\x1a\x1a\r\n\x1aX"},
        RewriteCase{"CtrlZAtTheEndKept", "A\r\n\x1a", "A\r\n\x1a"},
        RewriteCase{"TailAfterACtrlZLongerThanAPiece",
                    "VECTOR = 1\r\n\x1a" + std::string(20000, 'z') + "\r\nVECTOR = 2",
                    "VECTOR = ~\r\n\x1a" + std::string(20000, 'z') + "\r\nVECTOR = 2"},
        RewriteCase{"CtrlZAloneKeptAfterTheOneEmptyLine", "\x1a", "\r\n\x1a"},
        RewriteCase{"LfAndLoneCrEndLines", "A\nVECTOR = 1\nB\rC\r\n\n",
                    "A\r\nVECTOR = ~\r\nB\r\nC\r\n\r\n"},
        RewriteCase{"BytesOfAnyValueKept", std::string("A\0B\xe9\x7f\r\n", 7),
                    std::string("A\0B\xe9\x7f\r\n", 7)},
        RewriteCase{"LongLinesCarriedOverWhole", kLong1000 + "\r\n" + k255 + "\n" + k255 + "z",
                    kLong1000 + "\r\n" + k255 + "\r\n" + k255 + "z\r\n"},
        // The reader's buffer holds 8192 bytes: a CR LF split across two reads.
        RewriteCase{"LineEndAcrossTwoReads", std::string(8191, 'a') + "\r\nVECTOR\r\n",
                    std::string(8191, 'a') + "\r\nVECTOR = ~\r\n"},
        RewriteCase{"LongLineWithAKeyReplacedWhole", "NUMPLAYERS = " + kLong1000 + "\r\nEND",
                    "NUMPLAYERS = 4\r\nEND\r\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class GameConfigRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(GameConfigRewrite, ReplacesPlayersNameAndMacros) {
  TempGameDir dir;
  SetStartValues();
  MatchSettings.OptionValue[kPlayersItem] = 4;
  MatchSettings.PlayerName = "Duke";
  // Entries count from 1 but the digits in the file from 0, so entry n belongs to digit n - 1: M1
  // goes to CommbatMacro#0 and M10 to CommbatMacro#9.
  for (int entry = 1; entry <= kMacroCount; ++entry) {
    MatchSettings.CombatMacro[static_cast<std::size_t>(entry)] = "M" + std::to_string(entry);
  }
  // An empty macro must still overwrite the old text, and quotes inside a macro are written
  // without any escape: see digits 3 and 4 in kNewMacroLines.
  MatchSettings.CombatMacro[4] = "";
  MatchSettings.CombatMacro[5] = "say \"hi\"";
  dir.WriteFile("duke3d.cfg", GetParam().input);
  WriteGameConfig();
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), GetParam().expected);
  EXPECT_FALSE(dir.Exists("duke3d.in"));
}

// The key must keep its doubled m, or the rewriter would copy these lines unchanged.
std::string AllMacroLines(std::string_view lineEnd) {
  std::string lines;
  for (int digit = 0; digit <= 9; ++digit) {
    lines += "CommbatMacro#" + std::to_string(digit) + " = \"old\"" + std::string(lineEnd);
  }
  return lines;
}

const std::string kNewMacroLines =
    "CommbatMacro#0 = \"M1\"\r\nCommbatMacro#1 = \"M2\"\r\nCommbatMacro#2 = \"M3\"\r\n"
    "CommbatMacro#3 = \"\"\r\nCommbatMacro#4 = \"say \"hi\"\"\r\nCommbatMacro#5 = \"M6\"\r\n"
    "CommbatMacro#6 = \"M7\"\r\nCommbatMacro#7 = \"M8\"\r\nCommbatMacro#8 = \"M9\"\r\n"
    "CommbatMacro#9 = \"M10\"\r\n";

// The key for the player count includes the blanks around the equals sign, while PlayerName is
// matched alone, so PlayerNameX is replaced too. Of a macro's number only the first digit is read:
// CommbatMacro#12 is digit 1, hence entry 2, and becomes CommbatMacro#1 with M2. Without a digit
// after the hash the line is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameConfigRewrite,
    ::testing::Values(
        RewriteCase{
            "SetupFile",
            "[Comm Setup]\r\nComPort = 2\r\nNumberPlayers = 2\r\nPlayerName = \"Old\"\r\n" +
                AllMacroLines("\r\n") + "PhoneNumber = \"\"\r\n",
            "[Comm Setup]\r\nComPort = 2\r\nNumberPlayers = 4\r\nPlayerName = \"Duke\"\r\n" +
                kNewMacroLines + "PhoneNumber = \"\"\r\n"},
        RewriteCase{"UnixLineEnds", "PlayerName = \"Old\"\n" + AllMacroLines("\n"),
                    "PlayerName = \"Duke\"\r\n" + kNewMacroLines},
        RewriteCase{"NumberPlayersNeedsItsBlanks",
                    "NumberPlayers=2\r\nNumberPlayers = 7 or so\r\nNumberPlayers =3\r\n",
                    "NumberPlayers=2\r\nNumberPlayers = 4\r\nNumberPlayers =3\r\n"},
        RewriteCase{"TwoNameLinesBothReplaced",
                    "PlayerName = \"A\"\r\nPlayerNameX\r\nplayername = \"c\"\r\n",
                    "PlayerName = \"Duke\"\r\nPlayerName = \"Duke\"\r\nplayername = \"c\"\r\n"},
        RewriteCase{"OnlyTheDigitAfterTheHash",
                    "CommbatMacro#12 = \"x\"\r\nCommbatMacro#\r\nCommbatMacro#X = \"y\"\r\n",
                    "CommbatMacro#1 = \"M2\"\r\nCommbatMacro#\r\nCommbatMacro#X = \"y\"\r\n"},
        RewriteCase{"NoKeysCopiedUnchanged", "[Setup]\r\nSetupVersion = \"1.3\"\r\n\x1a",
                    "[Setup]\r\nSetupVersion = \"1.3\"\r\n\x1a"},
        RewriteCase{"EverythingAfterACtrlZKept",
                    "PlayerName = \"Bob\"\r\n\x1a"
                    "After = 1\r\nMore = 2\r\n",
                    "PlayerName = \"Duke\"\r\n\x1a"
                    "After = 1\r\nMore = 2\r\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(GameConfigRewriteName, EmptyNameGivesTwoAdjacentQuotes) {
  TempGameDir dir;
  SetStartValues();
  dir.WriteFile("duke3d.cfg", "PlayerName = \"Old\"\r\n");
  WriteGameConfig();
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), "PlayerName = \"\"\r\n");
}

// The safe replacement itself: what is there afterwards, file by file.
TEST(SafeReplacement, TemporaryNameInTheWayTouchesNothing) {
  // Where file names are case-sensitive, COMMIT.IN would not collide with commit.in by itself. It
  // must be refused all the same, because names are matched without regard to case.
  for (const std::string tempName : {"commit.in", "COMMIT.IN"}) {
    TempGameDir fresh;
    SetStartValues();
    fresh.WriteFile("commit.dat", "NUMPLAYERS = 2\r\n");
    fresh.WriteFile(tempName, "the only good copy\r\n");
    try {
      WriteLauncherConfig();
      // ADD_FAILURE carries on where FAIL would leave the test, so the checks of both files below
      // still run.
      ADD_FAILURE() << "no failure with " << tempName;
    } catch (const RuntimeError& failure) {
      EXPECT_EQ(failure.code, 5);
      EXPECT_EQ(RuntimeErrorLine(failure.code, failure.place),
                "Runtime error 005 at 0003:0010.\r\n");
      EXPECT_NE(failure.words.find(tempName + " is in the way"), std::string::npos)
          << failure.words;
    }
    EXPECT_EQ(fresh.ReadFile("commit.dat"), "NUMPLAYERS = 2\r\n");
    EXPECT_EQ(fresh.ReadFile(tempName), "the only good copy\r\n");
  }
}

TEST(SafeReplacement, MissingFileIsErrorTwoAndCreatesNothing) {
  TempGameDir dir;
  SetStartValues();
  try {
    WriteGameConfig();
    ADD_FAILURE() << "no failure";
  } catch (const RuntimeError& failure) {
    EXPECT_EQ(RuntimeErrorLine(failure.code, failure.place), "Runtime error 002 at 0003:0120.\r\n");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// All the permission bits, setuid, setgid and sticky included, and the owner
// and group, which only root may give away (run as another user, the owner
// and group part is left out). A read-only file is not rewritten at all
// (rewrite_refusals_test.cpp).
TEST(SafeReplacement, KeepsTheFilesNameOwnerGroupAndPermissionBits) {
  struct Case {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  const bool root = geteuid() == 0;
  const uid_t me = geteuid();
  const gid_t myGroup = getegid();
  const Case cases[] = {
      {0600, me, myGroup},
      {0640, me, myGroup},
      {0664, me, myGroup},
      {04755, root ? 1234 : me, root ? 5678 : myGroup},
      {02770, me, root ? 5678 : myGroup},
      {01644, root ? 4321 : me, myGroup},
      {06775, root ? 1234 : me, root ? 5678 : myGroup},
  };
  for (const Case& c : cases) {
    TempGameDir fresh;
    SetStartValues();
    fresh.WriteFile("DUKE3D.CFG", "NumberPlayers = 8\r\n");
    const std::string path = fresh.Path() + "/DUKE3D.CFG";
    // The owner is set before the mode because chown may clear the setuid and setgid bits; the
    // other way round, 04755 could be 0755 before the rewriter ran.
    ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    WriteGameConfig();
    EXPECT_EQ(fresh.ReadFile("DUKE3D.CFG"), "NumberPlayers = 2\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the twelve bits that chmod sets.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << c.mode;
    EXPECT_EQ(info.st_uid, c.owner) << std::oct << c.mode;
    EXPECT_EQ(info.st_gid, c.group) << std::oct << c.mode;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fresh.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // One entry, still in capitals: no temporary file, and no second duke3d.cfg beside the first.
    EXPECT_EQ(names, std::vector<std::string>{"DUKE3D.CFG"});
  }
}

}  // namespace

// DOS names: folding, the 8.3 rule, patterns, and the look-up regardless
// of letter case.
#include "dos/dos_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/files.h"
#include "support/temp_game_dir.h"

namespace {

TEST(DosNames, OnlyTheAsciiLettersFold) {
  EXPECT_EQ(DosUpperCased("MapPath/a1\x84z"), "MAPPATH/A1\x84Z");
  EXPECT_TRUE(SameDosName("Duke3D.Cfg", "DUKE3D.CFG"));
  EXPECT_FALSE(SameDosName("\x84.map", "\x8e.map"));  // CP437's a and A umlaut stay apart
  EXPECT_FALSE(SameDosName("a.map", "a.ma"));
}

TEST(DosNames, EightThreeRule) {
  const std::vector<std::pair<std::string, bool>> cases =
      {
          {"E1L1.MAP", true},       {"dm.Map", true},
          {"ABCDEFGH.MAP", true},   {"x.map", true},
          {"NOEXT", true},          {"A.B", true},
          {"\x82t\xe9.map", true},   // bytes above 127 are characters of the name
          {"ABCDEFGHI.MAP", false},  // nine before the dot
          {"ABC.MAPS", false},       // four after it
          {"two.dots.map", false},  {".map", false},
          {"trail.", false},        {"", false},
          {"my map.map", false},    {"a+b.map", false},
          {"a;b.map", false},       {"a[1].map", false},
          {"q?.map", false},        {"a\tb.map", false},
          {"a\x07.map", false},
      };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsDosName(name), valid) << name;
}

TEST(DosNames, WildcardRule) {
  struct Case {
    std::string name;
    std::string pattern;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"E1L1.MAP", "*.map", true},
      {"dm.Map", "*.MAP", true},
      {"x.map", "*.map", true},
      {"map", "*.map", false},
      {"dm.ma", "*.map", false},
      {"dm.mpa", "*.map", false},
      {"abc.map", "ab*.map", true},
      {"AB.map", "ab*.map", true},
      {"xab.map", "ab*.map", false},
      {"AB.MAP", "AB?.MAP", true},  // a '?' also stands for the blank after a short name
      // The name field holds eight characters: a longer prefix is cut to them.
      {"verylong.map", "verylongpref*.map", true},
      {"verylon.map", "verylongpref*.map", false},
      {"readme.txt", "*.*", true},
      {"readme", "*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
  }
}

TEST(DosNames, MatchedRegardlessOfCaseKeepingTheirOwnName) {
  TempGameDir dir;
  dir.WriteFile("DUKE3D.CFG", "x");
  EXPECT_EQ(FindEntryIgnoringCase("duke3d.cfg"), "DUKE3D.CFG");
  EXPECT_EQ(ResolveDosName("Duke3d.Cfg"), "DUKE3D.CFG");
  EXPECT_EQ(FindEntryIgnoringCase("duke3d.cf"), std::nullopt);
  EXPECT_EQ(ResolveDosName("new.txt"), "new.txt");
  DosFile file = CreateForWriting("duke3d.cfg", {9, 9});  // empties the existing file
  CloseFile(file, {9, 9});
  EXPECT_EQ(dir.ReadFile("DUKE3D.CFG"), "");
  EXPECT_FALSE(dir.Exists("duke3d.cfg"));
}

}  // namespace

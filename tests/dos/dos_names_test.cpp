// DOS names: folding, the 8.3 rule, patterns, and the look-up regardless
// of letter case.
#include "dos/dos_names.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/seams.h"
#include "support/temp_game_dir.h"

namespace {

TEST(DosNames, OnlyTheAsciiLettersFold) {
  EXPECT_EQ(DosUpperCased("MapPath/a1\x84z"), "MAPPATH/A1\x84Z");
  EXPECT_EQ(DosLowerCased("MapPath/A1\x8eZ"), "mappath/a1\x8ez");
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
    // What a listing asks of each entry in one pass gives the same answers.
    const auto key = ListedDosNameKey(c.name, DosPatternOf(c.pattern));
    EXPECT_EQ(key.has_value(), c.matches && IsDosName(c.name)) << c.name << " / " << c.pattern;
    if (key) {
      EXPECT_TRUE(*key == DosNameKeyOf(c.name)) << c.name;
    }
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

// The listing's order: regardless of case, a name before its longer forms,
// bytes above 127 after the letters, and a fixed order for names that differ
// only in case. The sort keys must give exactly the same order.
TEST(DosNames, OrderRegardlessOfCaseAndItsSortKeys) {
  const std::vector<std::string> ascending = {
      "A",     "a.map",  "AB.MAP",   "ab.map",     "b",        "B.M",
      "b.map", "B1.MAP", "ZZZZZZZZ", "ZZZZZZZZ.A", "\x82.map", "\xe9t\xe9.map"};
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      const std::string& a = ascending[i];
      const std::string& b = ascending[j];
      EXPECT_EQ(DosNameBefore(a, b), i < j) << a << " / " << b;
      const bool sameButCase = SameDosName(a, b);
      EXPECT_EQ(DosNameKeyOf(a) == DosNameKeyOf(b), sameButCase) << a << " / " << b;
      if (!sameButCase) {
        EXPECT_EQ(DosNameKeyOf(a) < DosNameKeyOf(b), i < j) << a << " / " << b;
      }
    }
  }
}

// The directory is listed only for a name in mixed case: a listing reads
// every entry, and a game directory may hold 100,000 maps. A listing that
// fails (the armed fault) finds nothing, so a name found while the fault is
// armed was found without one.
TEST(DosNames, CapitalsAndSmallLettersAreFoundWithoutAListing) {
  struct Case {
    std::vector<std::string> entries;
    std::string asked;
    std::optional<std::string> found;
    bool listed;
  };
  const std::vector<Case> cases = {
      {{"DUKE3D.CFG"}, "duke3d.cfg", "DUKE3D.CFG", false},
      {{"duke3d.cfg"}, "DUKE3D.CFG", "duke3d.cfg", false},
      {{"duke3d.cfg"}, "Duke3D.cfg", "duke3d.cfg", false},
      {{"DUKE3D.CFG", "duke3d.cfg"}, "duke3d.cfg", "duke3d.cfg", false},  // the exact name wins
      {{"DUKE3D.CFG", "duke3d.cfg"}, "Duke3D.cfg", "DUKE3D.CFG", false},
      {{"Duke3D.Cfg"}, "duke3d.cfg", "Duke3D.Cfg", true},
      {{"other.cfg"}, "duke3d.cfg", std::nullopt, true},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    for (const std::string& entry : c.entries) dir.WriteFile(entry, "");
    InjectFault(FileOp::ListDirectory, EIO);
    EXPECT_EQ(FindEntryIgnoringCase(c.asked), c.listed ? std::nullopt : c.found) << c.asked;
    EXPECT_EQ(ArmedFaultCount(), c.listed ? 0u : 1u) << c.asked;
    ClearInjectedFaults();
    EXPECT_EQ(FindEntryIgnoringCase(c.asked), c.found) << c.asked;
  }
}

// An entry that cannot serve (a dangling link, a folder, a FIFO where a file
// is wanted) never hides one that can, whatever its letter case. A link to a
// file serves as the file, and the exact name wins only among entries that
// serve. When nothing serves, the first there is given, so that using it
// reports what is wrong with it. The directory is listed only when none of
// the name as asked, in capitals and in small letters can serve.
TEST(DosNames, AnEntryThatCannotServeDoesNotHideOneThatCan) {
  enum Kind { kFile, kFolder, kDangling, kLinkToFile, kFifo };
  struct Case {
    std::vector<std::pair<std::string, Kind>> entries;
    std::string asked;
    EntryUse use;
    std::optional<std::string> found;
    bool listed;
  };
  const std::vector<Case> cases = {
      {{{"duke3d.cfg", kDangling}, {"DUKE3D.CFG", kFile}},
       "duke3d.cfg",
       EntryUse::File,
       "DUKE3D.CFG",
       false},
      {{{"duke3d.cfg", kFolder}, {"DUKE3D.CFG", kFile}},
       "duke3d.cfg",
       EntryUse::File,
       "DUKE3D.CFG",
       false},
      {{{"commit.dat", kFolder}, {"COMMIT.DAT", kFile}},
       "commit.dat",
       EntryUse::File,
       "COMMIT.DAT",
       false},
      {{{"duke3d.cfg", kFifo}, {"Duke3D.Cfg", kFile}},
       "duke3d.cfg",
       EntryUse::File,
       "Duke3D.Cfg",
       true},
      {{{"duke3d.cfg", kLinkToFile}, {"DUKE3D.CFG", kFile}},
       "duke3d.cfg",
       EntryUse::File,
       "duke3d.cfg",
       false},
      {{{"duke3d.cfg", kFolder}}, "duke3d.cfg", EntryUse::File, "duke3d.cfg", true},
      {{{"DUKE3D.CFG", kFolder}, {"Duke3D.cfg", kDangling}},
       "duke3d.cfg",
       EntryUse::File,
       "DUKE3D.CFG",
       true},
      {{{"maps", kFile}, {"MAPS", kFolder}}, "maps", EntryUse::Folder, "MAPS", false},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    dir.WriteFile("target", "");
    for (const auto& [name, kind] : c.entries) {
      int made = 0;
      if (kind == kFile) dir.WriteFile(name, "");
      if (kind == kFolder) dir.MakeDirectory(name);
      if (kind == kDangling) made = symlink("gone", name.c_str());
      if (kind == kLinkToFile) made = symlink("target", name.c_str());
      if (kind == kFifo) made = mkfifo(name.c_str(), 0600);
      ASSERT_EQ(made, 0) << name;
    }
    const std::string what = c.asked + " beside " + c.entries.back().first;
    InjectFault(FileOp::ListDirectory, EIO);
    const auto withoutListing = FindEntryIgnoringCase(c.asked, {}, c.use);
    EXPECT_EQ(ArmedFaultCount(), c.listed ? 0u : 1u) << what;
    if (!c.listed) {
      EXPECT_EQ(withoutListing, c.found) << what;
    }
    ClearInjectedFaults();
    EXPECT_EQ(FindEntryIgnoringCase(c.asked, {}, c.use), c.found) << what;
  }
}

}  // namespace

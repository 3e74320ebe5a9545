// The directory search on temporary directories: which names are found, in
// which order, and where the search fails.
#include "dos/directory_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "dos/failure.h"
#include "dos/seams.h"
#include "support/seeded_random.h"
#include "support/temp_game_dir.h"

namespace {

struct Listing {
  int firstResult = 0;
  std::vector<std::string> names;
};

Listing Find(const std::string& pattern, std::uint8_t mask = file_attribute::kAll) {
  Listing listing;
  FindFileRecord record;
  listing.firstResult = FindFirst(pattern.c_str(), mask, record);
  for (int result = listing.firstResult; result == 0; result = FindNext(record)) {
    listing.names.emplace_back(record.name.data());
  }
  return listing;
}

using Names = std::vector<std::string>;

class DirectorySearch : public ::testing::Test {
 protected:
  void Touch(const std::string& name) const { dir.WriteFile(name, ""); }
  TempGameDir dir;
};

TEST_F(DirectorySearch, FindsDosNamesOfEveryKindInCaseFreeOrder) {
  for (const char* name :
       {"zz.MAP", "E1L1.MAP", "dm.Map", "b.map", "a.map", "ABCDEFGH.MAP", "toolongname.map",
        "two.dots.map", ".hidden.map", "my map.map", "notes.txt", "map", "\xe9t\xe9.map"}) {
    Touch(name);
  }
  dir.MakeDirectory("SUBDIR.MAP");
  ASSERT_EQ(symlink("loop.map", "loop.map"), 0);  // a link to itself
  ASSERT_EQ(symlink("missing", "broken.map"), 0);
  Touch("locked.map");
  chmod("locked.map", 0);  // only the name is read

  const Listing listing = Find("*.map");
  EXPECT_EQ(listing.firstResult, 0);
  EXPECT_EQ(listing.names,
            (Names{"a.map", "ABCDEFGH.MAP", "b.map", "broken.map", "dm.Map", "E1L1.MAP",
                   "locked.map", "loop.map", "SUBDIR.MAP", "zz.MAP", "\xe9t\xe9.map"}));
}

// Many names in the directory's own order (a hash order here), among them
// names alike but for letter case and names that are the start of others:
// the listing comes out exactly in DosNameBefore's order.
TEST_F(DirectorySearch, ManyNamesComeInTheOrderOfDosNameBefore) {
  constexpr std::string_view kCharacters = "aAbBzZ09_-~\x82\xe9";
  SeededRandom random(20261224);
  std::set<std::string> names;
  while (names.size() < 600) {
    std::string name;
    const int length = 1 + random.Below(8);
    for (int i = 0; i < length; ++i) {
      name.push_back(kCharacters[static_cast<std::size_t>(
          random.Below(static_cast<int>(kCharacters.size())))]);
    }
    const int extension = random.Below(3);
    name += extension == 0 ? ".map" : extension == 1 ? ".MAP" : ".Map";
    names.insert(name);
  }
  for (const std::string& name : names) Touch(name);
  std::vector<std::string> expected(names.begin(), names.end());
  std::sort(expected.begin(), expected.end(), DosNameBefore);
  EXPECT_EQ(Find("*.map").names, expected);
}

TEST_F(DirectorySearch, AttributesAndTheMask) {
  Touch("file.map");
  dir.MakeDirectory("dir.map");
  dir.MakeDirectory("real");
  ASSERT_EQ(symlink("real", "link.map"), 0);

  FindFileRecord record;
  ASSERT_EQ(FindFirst("*.map", file_attribute::kAll, record), 0);
  EXPECT_STREQ(record.name.data(), "dir.map");
  EXPECT_EQ(record.attribute, file_attribute::kDirectory);
  ASSERT_EQ(FindNext(record), 0);
  EXPECT_STREQ(record.name.data(), "file.map");
  EXPECT_EQ(record.attribute, file_attribute::kArchive);
  ASSERT_EQ(FindNext(record), 0);
  EXPECT_STREQ(record.name.data(), "link.map");
  EXPECT_EQ(record.attribute, file_attribute::kDirectory);  // a link is what it leads to
  EXPECT_EQ(FindNext(record), dos_error::kNoMoreFiles);
  EXPECT_EQ(FindNext(record), dos_error::kNoMoreFiles);

  // Without the directory bit only files are found.
  EXPECT_EQ(Find("*.map", file_attribute::kReadOnly | file_attribute::kArchive).names,
            Names{"file.map"});
}

TEST_F(DirectorySearch, DirectoryPartAndPrefix) {
  dir.MakeDirectory("Maps/Deep");
  for (const char* name : {"Maps/e1l1.map", "Maps/E2L3.MAP", "Maps/dm1.map", "Maps/Deep/x.map",
                           "e1top.map", "mapsy.map"}) {
    Touch(name);
  }
  Touch("plain");
  struct Case {
    std::string pattern;
    Names names;
  };
  const std::vector<Case> cases = {
      {"*.map", {"e1top.map", "mapsy.map"}},
      {"Maps/*.map", {"dm1.map", "e1l1.map", "E2L3.MAP"}},
      {"MAPS\\*.map", {"dm1.map", "e1l1.map", "E2L3.MAP"}},  // written for DOS
      {"maps\\/*.map", {"dm1.map", "e1l1.map", "E2L3.MAP"}},
      {"maps/e*.map", {"e1l1.map", "E2L3.MAP"}},  // the last part is a name prefix
      {"maps/deep/*.map", {"x.map"}},
      {"maps*.map", {"mapsy.map"}},
      {"./MAPS/../e1*.map", {"e1top.map"}},
      {"maps/q*.map", {}},
  };
  for (const Case& c : cases) {
    const Listing listing = Find(c.pattern);
    EXPECT_EQ(listing.names, c.names) << c.pattern;
    EXPECT_EQ(listing.firstResult, c.names.empty() ? dos_error::kNoMoreFiles : 0) << c.pattern;
  }
}

TEST_F(DirectorySearch, FindFirstFailsWhenTheDirectoryCannotBeListed) {
  Touch("maps");  // a file named like the directory
  // Directories DOS could not name, whose names would reach the launcher's
  // command line: they exist and hold maps, but are not searched.
  for (const char* odd : {"my maps", "m>x", "a|b", "c<d"}) {
    dir.MakeDirectory(odd);
    Touch(std::string(odd) + "/E1.MAP");
  }
  ASSERT_EQ(symlink("loop", "loop"), 0);
  Touch("x.map");
  struct Case {
    std::string pattern;
    int code;
  };
  const std::vector<Case> cases = {
      {"nothere/*.map", dos_error::kPathNotFound},
      {"maps/*.map", dos_error::kPathNotFound},
      {"loop/*.map", dos_error::kPathNotFound},
      {"C:\\MAPS\\*.map", dos_error::kPathNotFound},  // no drives here
      {"D:*.map", dos_error::kPathNotFound},
      {"my maps/*.map", dos_error::kPathNotFound},
      {"m>x/*.map", dos_error::kPathNotFound},
      {"a|b\\*.map", dos_error::kPathNotFound},
      {"c<d/*.map", dos_error::kPathNotFound},
  };
  for (const Case& c : cases) {
    const Listing listing = Find(c.pattern);
    EXPECT_EQ(listing.firstResult, c.code) << c.pattern;
    EXPECT_TRUE(listing.names.empty()) << c.pattern;
  }
  if (geteuid() != 0) {  // the superuser lists any directory
    dir.MakeDirectory("closed");
    chmod("closed", 0);
    EXPECT_EQ(Find("closed/*.map").firstResult, dos_error::kAccessDenied);
  }
  InjectFault(FileOp::FindFirst, EIO);
  EXPECT_EQ(Find("*.map").firstResult, dos_error::kGeneralFailure);
  EXPECT_EQ(Find("*.map").names, Names{"x.map"});  // the fault struck once
}

TEST_F(DirectorySearch, NameFieldKeepsTheTailOfALongerName) {
  Touch("AAAAAAAA.MAP");
  Touch("B.MAP");
  FindFileRecord record;
  ASSERT_EQ(FindFirst("*.map", file_attribute::kAll, record), 0);
  ASSERT_EQ(FindNext(record), 0);
  EXPECT_EQ(std::string(record.name.data(), 13), std::string("B.MAP\0AA.MAP\0", 13));
}

}  // namespace

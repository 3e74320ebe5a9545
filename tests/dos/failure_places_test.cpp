// The table of failure places in doc/reliability.md is the code's table, row for row:
// a place added, moved or reworded in one and not the other fails here.
#include "dos/failure_places.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// "| 0001:0010 | opening ... |", or "| 0003:0110 … 01B0 | ... |" for a run.
std::string MarkdownRow(const FailurePlaceRow& row) {
  std::string place = Hex4(row.place.segment) + ":" + Hex4(row.place.offset);
  if (row.lastOffset != row.place.offset) place += " … " + Hex4(row.lastOffset);
  return "| " + place + " | " + std::string(row.operation) + " |";
}

// The rows of the document's table under the header "| Place | Operation |".
std::vector<std::string> DocumentRows() {
  std::ifstream readme(FSTARTER_RELIABILITY);
  std::vector<std::string> rows;
  std::string line;
  bool inTable = false;
  while (std::getline(readme, line)) {
    if (line == "| Place | Operation |") {
      inTable = true;
    } else if (inTable && line.rfind("|---", 0) == 0) {
      continue;
    } else if (inTable && line.rfind("|", 0) == 0) {
      rows.push_back(line);
    } else if (inTable) {
      break;
    }
  }
  return rows;
}

TEST(FailurePlaces, TheDocumentedTableIsTheCodesTable) {
  std::vector<std::string> expected;
  for (const FailurePlaceRow& row : kFailurePlaceTable) expected.push_back(MarkdownRow(row));
  const std::vector<std::string> documented = DocumentRows();
  ASSERT_FALSE(documented.empty()) << "no table of places in " << FSTARTER_RELIABILITY;
  EXPECT_EQ(documented, expected);
}

// Every place is named once, and the run of the game configuration's steps
// covers exactly the launcher configuration's steps moved by the base.
TEST(FailurePlaces, EachPlaceOnceAndTheRewriteRunsAgree) {
  std::set<std::pair<unsigned, unsigned>> seen;
  for (const FailurePlaceRow& row : kFailurePlaceTable) {
    EXPECT_TRUE(seen.insert({row.place.segment, row.place.offset}).second)
        << MarkdownRow(row) << " twice";
  }
  using namespace failure_place;
  EXPECT_EQ(RewritePlace(kGameConfigBase, kOpenOld), (FailurePlace{0x0003, 0x0120}));
  EXPECT_EQ(RewritePlace(kLauncherConfigBase, kSyncDirectory), (FailurePlace{0x0003, 0x00B0}));
}

}  // namespace

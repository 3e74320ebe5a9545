// Words at blanks: runs of blanks are one separator, and no word is empty.
#include "dos/blank_separated.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

TEST(BlankSeparated, RunsOfBlanksSeparateAndNoWordIsEmpty) {
  using Words = std::vector<std::string_view>;
  EXPECT_EQ(BlankSeparated(""), Words{});
  EXPECT_EQ(BlankSeparated("   "), Words{});
  EXPECT_EQ(BlankSeparated("a"), Words{"a"});
  EXPECT_EQ(BlankSeparated("  -map  ctf.map -c\t2 "), (Words{"-map", "ctf.map", "-c\t2"}));
}

}  // namespace

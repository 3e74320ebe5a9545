// The head of a text: what the configuration lines and the line editor's
// Backspace cut with.
#include "match/line_head.h"

#include <gtest/gtest.h>

namespace {

TEST(LineHead, FirstCharactersWholeTextOrNone) {
  EXPECT_EQ(LineHead("abc", 5), "abc");
  EXPECT_EQ(LineHead("abc", 2), "ab");
  EXPECT_EQ(LineHead("abc", 0), "");
  EXPECT_EQ(LineHead("abc", -1), "");
}

}  // namespace

// The tests' random source gives the same numbers on every standard library
// and compiler: the published splitmix64 sequence, and bounded draws that
// cover their range.
#include "support/seeded_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SeededRandom, IsTheSplitmix64Sequence) {
  SeededRandom random(0);
  EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFu);
  EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4u);
  EXPECT_EQ(random.Next(), 0x06C45D188009454Fu);
}

TEST(SeededRandom, BoundedDrawsStayInRangeAndReachEveryValue) {
  for (const int n : {1, 2, 7, 256}) {
    SeededRandom random(19960129);
    std::vector<int> seen(static_cast<std::size_t>(n));
    for (int i = 0; i < 100 * n; ++i) {
      const int value = random.Below(n);
      ASSERT_GE(value, 0) << n;
      ASSERT_LT(value, n) << n;
      ++seen[static_cast<std::size_t>(value)];
    }
    for (int value = 0; value < n; ++value) EXPECT_GT(seen[static_cast<std::size_t>(value)], 0);
  }
}

}  // namespace

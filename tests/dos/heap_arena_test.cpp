// The heap arena: mark and release, growth in chunks, and the runtime error
// for a request the heap cannot supply.
#include "dos/heap_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dos/seams.h"
#include "support/program_state.h"

namespace {

class HeapArena : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

constexpr FailurePlace kPlace{0x0004, 0x00F0};

TEST_F(HeapArena, ReleaseGivesBackEverythingAfterTheMark) {
  char* before = static_cast<char*>(AllocateFromHeap(100, 1, kPlace));
  std::memset(before, 'x', 100);
  const HeapMark mark = MarkHeap();
  // Enough to need several chunks, so the release has chunks to give back.
  for (int i = 0; i < 5000; ++i) std::memset(AllocateFromHeap(32, 8, kPlace), 0, 32);
  EXPECT_GE(HeapInUse(), mark.position + 5000 * 32);
  const std::size_t reservedBefore = HeapReserved();

  ReleaseHeap(mark);
  EXPECT_EQ(HeapInUse(), mark.position);
  EXPECT_LT(HeapReserved(), reservedBefore);
  EXPECT_EQ(std::string(before, 100), std::string(100, 'x'));  // before the mark: untouched

  // The space after the mark is used again, from the mark on.
  char* again = static_cast<char*>(AllocateFromHeap(1, 1, kPlace));
  EXPECT_EQ(again, before + 100);

  ReleaseHeap(HeapMark{0});
  EXPECT_EQ(HeapInUse(), 0u);
  EXPECT_EQ(HeapReserved(), 0u);
}

TEST_F(HeapArena, RequestsAreAlignedAndDoNotOverlap) {
  std::vector<std::pair<std::uintptr_t, std::size_t>> blocks;
  const std::size_t sizes[] = {1, 3, 8, 13, 40000, 5, 16 * 1024, 2};
  for (std::size_t size : sizes) {
    // Up to the arena's promise, max_align_t's: 16 on x86-64 and arm64, 8 on
    // armhf, where malloc gives no more and 16 cannot be asked.
    for (std::size_t alignment = 1; alignment <= alignof(std::max_align_t); alignment *= 2) {
      auto address = reinterpret_cast<std::uintptr_t>(AllocateFromHeap(size, alignment, kPlace));
      EXPECT_EQ(address % alignment, 0u) << size << " at " << alignment;
      blocks.emplace_back(address, size);
    }
  }
  std::sort(blocks.begin(), blocks.end());
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_GE(blocks[i].first, blocks[i - 1].first + blocks[i - 1].second);
  }
}

TEST_F(HeapArena, ThousandEntriesStayWithinTwoChunks) {
  for (int i = 0; i < 1000; ++i) AllocateFromHeap(32, 8, kPlace);
  EXPECT_LE(HeapReserved(), 2u * 16 * 1024 + 64);
}

TEST_F(HeapArena, RequestBeyondTheHeapIsRuntimeError203) {
  struct Case {
    std::size_t limit;
    std::size_t taken;  // bytes that fit before the failing request
    std::size_t request;
  };
  const Case cases[] = {
      {0, 0, 1}, {100, 96, 8}, {20000, 16000, 8000}, {~std::size_t{0}, 0, ~std::size_t{0} - 4}};
  for (const Case& c : cases) {
    ResetProgramState();
    SetHeapLimit(c.limit);
    if (c.taken > 0) AllocateFromHeap(c.taken, 1, kPlace);
    const std::size_t inUse = HeapInUse();
    try {
      AllocateFromHeap(c.request, 1, kPlace);
      ADD_FAILURE() << "limit " << c.limit << ": the request was granted";
    } catch (const RuntimeError& failure) {
      EXPECT_EQ(failure.code, 203);
      EXPECT_EQ(failure.place.segment, kPlace.segment);
      EXPECT_EQ(failure.place.offset, kPlace.offset);
    }
    EXPECT_EQ(HeapInUse(), inUse) << "a refused request takes nothing";
  }
}

}  // namespace

#include "dos/heap_arena.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "dos/seams.h"

HeapMark StartupHeapMark;

namespace {

// 16 KiB keeps a list of a thousand maps within two chunks, and a list of a
// hundred thousand maps within a few hundred system requests.
constexpr std::size_t kChunkBytes = 16 * 1024;

struct Chunk {
  char* base;
  std::size_t capacity;
  std::size_t start;  // the arena position of the chunk's first byte
  std::size_t End() const { return start + capacity; }
};

struct Arena {
  std::vector<Chunk> chunks;  // in order of position
  std::size_t position = 0;   // bytes in use
  std::size_t limit = std::numeric_limits<std::size_t>::max();
  std::size_t reserved = 0;
};

Arena arena;

std::size_t AlignUp(std::size_t value, std::size_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

[[noreturn]] void HeapOverflow(std::size_t size, FailurePlace place) {
  RaiseRuntimeError(dos_error::kHeapOverflow, place,
                    "out of memory for " + std::to_string(size) + " bytes");
}

// Adds a chunk that holds at least `size` bytes at any alignment the arena
// supports; it begins where the last chunk ends, so a request never spans two.
void AddChunk(std::size_t size, FailurePlace place) {
  const std::size_t capacity = std::max(kChunkBytes, size + alignof(std::max_align_t));
  const std::size_t start = arena.chunks.empty() ? arena.position : arena.chunks.back().End();
  if (start + size > arena.limit) HeapOverflow(size, place);
  char* base = static_cast<char*>(std::malloc(capacity));
  if (base == nullptr) HeapOverflow(size, place);
  try {
    arena.chunks.push_back({base, capacity, start});
  } catch (const std::bad_alloc&) {
    std::free(base);
    HeapOverflow(size, place);
  }
  arena.reserved += capacity;
  arena.position = start;
}

}  // namespace

HeapMark MarkHeap() {
  return {arena.position};
}

void ReleaseHeap(HeapMark mark) {
  if (mark.position > arena.position) return;  // a mark from after a later release
  // A chunk that begins at or after the mark holds only what came after it.
  while (!arena.chunks.empty() && arena.chunks.back().start >= mark.position) {
    arena.reserved -= arena.chunks.back().capacity;
    std::free(arena.chunks.back().base);
    arena.chunks.pop_back();
  }
  arena.position = mark.position;
}

void* AllocateFromHeap(std::size_t size, std::size_t alignment, FailurePlace place) {
  if (size == 0) size = 1;
  if (size > arena.limit || size > std::numeric_limits<std::size_t>::max() / 2) {
    HeapOverflow(size, place);
  }
  std::size_t offset = 0;
  if (!arena.chunks.empty()) {
    const Chunk& last = arena.chunks.back();
    offset = AlignUp(arena.position - last.start, alignment);
  }
  if (arena.chunks.empty() || offset + size > arena.chunks.back().capacity) {
    AddChunk(size, place);
    offset = 0;
  }
  const Chunk& chunk = arena.chunks.back();
  if (chunk.start + offset + size > arena.limit) HeapOverflow(size, place);
  arena.position = chunk.start + offset + size;
  return chunk.base + offset;
}

std::size_t HeapInUse() {
  return arena.position;
}
std::size_t HeapReserved() {
  return arena.reserved;
}

void SetHeapLimit(std::size_t bytes) {
  arena.limit = bytes;
}

void ResetHeapArena() {
  ReleaseHeap(HeapMark{0});
  arena = Arena{};
  StartupHeapMark = HeapMark{};
}

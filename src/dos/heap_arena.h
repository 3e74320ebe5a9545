// The heap arena: what stands in for the DOS heap with its mark and release.
//
// Requests are taken in order from chunks that the arena gets from the system
// as it grows, so a long map list costs no more than its entries plus the
// unused end of the last chunk, and nothing is taken before the first request.
// Nothing is given back one by one: ReleaseHeap(mark) gives back everything
// taken after the mark at once, as the DOS heap release does. What lives here
// must need no destructor, since a release runs none.
//
// A request the heap cannot supply ends the program with runtime error 203 at
// the place the caller names.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "dos/failure.h"

struct HeapMark {
  std::size_t position = 0;  // bytes of the arena in use when the mark was taken
};

// Records the current allocation point.
HeapMark MarkHeap();

// Gives back everything allocated after `mark` at once.
void ReleaseHeap(HeapMark mark);

// The mark recorded at start-up just before the map list is built.
extern HeapMark StartupHeapMark;

// `size` bytes aligned to `alignment` (a power of two, at most that of
// std::max_align_t), or runtime error 203 at `place`.
void* AllocateFromHeap(std::size_t size, std::size_t alignment, FailurePlace place);

// A value-initialised T from the heap, or runtime error 203 at `place`.
template <typename T>
T* NewOnHeap(FailurePlace place) {
  static_assert(std::is_trivially_destructible_v<T>, "a heap release runs no destructor");
  return ::new (AllocateFromHeap(sizeof(T), alignof(T), place)) T{};
}

// Bytes of the arena in use (requests, alignment and the unused ends of full
// chunks), and bytes the arena holds from the system.
std::size_t HeapInUse();
std::size_t HeapReserved();

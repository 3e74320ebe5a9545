// The heap arena: what stands in for the DOS heap with its mark and release.
#pragma once

#include <cstddef>

struct HeapMark {
  std::size_t position = 0;
};

// Records the current allocation point.
HeapMark MarkHeap();

// Gives back everything allocated after `mark` at once.
void ReleaseHeap(HeapMark mark);

// The mark recorded at start-up just before the map list is built.
extern HeapMark StartupHeapMark;

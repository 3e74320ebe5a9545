/*
 * Keeps the start-up mark; marks are always position 0, and releasing one does nothing.
 */
#include "platform/heap_arena.h"

HeapMark StartupHeapMark;

HeapMark MarkHeap() {
  return {};
}
void ReleaseHeap(HeapMark) {}

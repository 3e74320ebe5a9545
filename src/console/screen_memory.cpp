/*
 * Holds the one shared screen record and resets it by assigning a fresh default.
 */
#include "console/screen_memory.h"

ScreenMemoryRecord ScreenMemory;

void ResetScreenMemory() {
  ScreenMemory = ScreenMemoryRecord{};
}

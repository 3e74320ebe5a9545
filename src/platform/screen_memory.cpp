/*
 * Holds the global screen record and resets it by assigning a new one.
 */
#include "platform/screen_memory.h"

ScreenMemoryRecord ScreenMemory;

void ResetScreenMemory() {
  ScreenMemory = ScreenMemoryRecord{};
}

/*
 * Cuts the system's monotonic time down to whole milliseconds.
 */
#include "terminal/monotonic_clock.h"

#include <time.h>

Milliseconds MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Milliseconds>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

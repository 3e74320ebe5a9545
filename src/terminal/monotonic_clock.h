// The terminal layer's one clock: the key decoder's delays, the device's
// waits and the drain of late input all count on it. A monotonic clock, so
// that setting the time of day never cuts a wait short or makes it hang.
#pragma once

#include <cstdint>

// Milliseconds on a monotonic clock.
using Milliseconds = std::int64_t;

Milliseconds MonotonicNow();

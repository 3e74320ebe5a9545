// Work the program does while it waits: a host's lobby serving its joiners,
// its answer to a search of the LAN, a router's port mapping. The program's
// top layer registers it; every wait of the program (the key wait, a wait
// that a key may cut short, the launcher's run) watches its descriptors beside
// its own and calls it when one is ready or its deadline has passed. The
// console and the terminal learn nothing of what the work is.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct BackgroundWatch {
  int descriptor = -1;
  bool forWriting = false;
};

class BackgroundWork {
 public:
  virtual ~BackgroundWork() = default;
  // Appends the descriptors to wait on now.
  virtual void Watch(std::vector<BackgroundWatch>& watches) = 0;
  // When, on the monotonic clock in milliseconds, it wants to be called at
  // the latest; none: only when a descriptor is ready.
  virtual std::optional<std::int64_t> Deadline() = 0;
  // Does what is ready or due without blocking. True when what a screen shows
  // from it changed, so the waiting screen redraws (LastKey stays as it is).
  virtual bool Serve(std::int64_t nowMs) = 0;
};

// The work the waits serve, in the order it was added; a work is added once.
void AddBackgroundWork(BackgroundWork* work);
void RemoveBackgroundWork(BackgroundWork* work);
const std::vector<BackgroundWork*>& BackgroundWorks();
// Forgets every work (tests' reset).
void ClearBackgroundWork();

// What a wait watches for the work now: every work's descriptors and the
// earliest of their deadlines.
struct BackgroundWait {
  std::vector<BackgroundWatch> watches;
  std::optional<std::int64_t> deadline;
};
BackgroundWait PlanBackgroundWait();

// Serves every work at `nowMs`, without blocking; when one changed what a
// screen shows, runs the waiting screen's redraw and returns true. A work is
// served whenever a wait ends, ready or not: it looks for itself.
bool ServeBackgroundWork(std::int64_t nowMs);

// What the waiting screen does when work changed what it shows: draws
// itself again into the screen memory, leaving LastKey alone. None: nothing.
void SetBackgroundRedraw(std::function<void()> redraw);

// Milliseconds on the monotonic clock the terminal's waits count on
// (CLOCK_MONOTONIC), for a wait that is not the terminal's.
std::int64_t BackgroundClockNow();

// Waits at most `timeoutMs` for a work's descriptor or deadline, then serves
// the work: a turn beside the launcher's run. Returns at once with no work.
void WaitOnBackgroundWork(int timeoutMs);

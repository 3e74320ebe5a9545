/*
 * Holds one process-wide list of registered works and one redraw callback. A wait gathers the
 * descriptors and the earliest deadline, polls, then serves every work and redraws if something
 * changed. The list keeps plain pointers and deletes nothing, so a work must be removed before it
 * is destroyed.
 */
#include "console/background_work.h"

#include <poll.h>
#include <time.h>

#include <algorithm>

namespace {
std::vector<BackgroundWork*>& Works() {
  static std::vector<BackgroundWork*> works;
  return works;
}

std::function<void()>& Redraw() {
  static std::function<void()> redraw;
  return redraw;
}
}  // namespace

void AddBackgroundWork(BackgroundWork* work) {
  auto& works = Works();
  if (work != nullptr && std::find(works.begin(), works.end(), work) == works.end()) {
    works.push_back(work);
  }
}

void RemoveBackgroundWork(BackgroundWork* work) {
  auto& works = Works();
  works.erase(std::remove(works.begin(), works.end(), work), works.end());
}

const std::vector<BackgroundWork*>& BackgroundWorks() {
  return Works();
}

void ClearBackgroundWork() {
  Works().clear();
  Redraw() = nullptr;
}

BackgroundWait PlanBackgroundWait() {
  BackgroundWait plan;
  for (BackgroundWork* work : Works()) {
    work->Watch(plan.watches);
    if (const auto deadline = work->Deadline()) {
      plan.deadline = plan.deadline ? std::min(*plan.deadline, *deadline) : *deadline;
    }
  }
  return plan;
}

bool ServeBackgroundWork(std::int64_t nowMs) {
  bool changed = false;
  // A copy: a work may remove itself (or another) while it is served.
  const std::vector<BackgroundWork*> works = Works();
  // Serve stands left of || so that it runs even when changed is already true; swapped, the first
  // change would skip the remaining works. A work removed before its turn is still called from the
  // copy, so it must outlive the round.
  for (BackgroundWork* work : works) changed = work->Serve(nowMs) || changed;
  if (changed && Redraw()) Redraw()();
  return changed;
}

void SetBackgroundRedraw(std::function<void()> redraw) {
  Redraw() = std::move(redraw);
}

std::int64_t BackgroundClockNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WaitOnBackgroundWork(int timeoutMs) {
  if (Works().empty()) return;
  const BackgroundWait plan = PlanBackgroundWait();
  std::vector<pollfd> ready;
  for (const BackgroundWatch& watch : plan.watches) {
    ready.push_back({watch.descriptor, static_cast<short>(watch.forWriting ? POLLOUT : POLLIN), 0});
  }
  int timeout = timeoutMs;
  if (plan.deadline) {
    // A passed deadline becomes 0, because a negative timeout makes poll wait without limit. With
    // 300 ms left and a timeoutMs of 1000, the wait is 300.
    const std::int64_t left = std::max<std::int64_t>(*plan.deadline - BackgroundClockNow(), 0);
    timeout = static_cast<int>(std::min<std::int64_t>(left, timeoutMs));
  }
  poll(ready.data(), static_cast<nfds_t>(ready.size()), timeout);
  ServeBackgroundWork(BackgroundClockNow());
}

// Another program holding a lock file's write lock, for tests of what waits
// for it: a forked child takes the lock (fcntl locks are a process's own, so
// the test process itself could never contend with one of its own) and
// holds it for a while, or until the LockHolder goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

class LockHolder {
 public:
  // Returns once the child holds the lock of `path` (Held()), or failed to.
  // With `release` zero, the lock is held until the LockHolder goes.
  LockHolder(const std::string& path, std::chrono::milliseconds release);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool Held() const { return held_; }

 private:
  pid_t child_ = -1;
  int hold_ = -1;
  bool held_ = false;
};

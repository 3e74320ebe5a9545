// A lock between programs: the write lock (fcntl) on a lock file, held while
// the FileLock lives and given up with it, also when the program is killed.
// The lock is the process's: a second FileLock on the same file in the same
// process is not refused, so it serves between programs only.
#pragma once

#include <chrono>
#include <string>

#include "dos/failure.h"
#include "dos/owned_descriptor.h"

class FileLock {
 public:
  // Opens `path` (created with the permissions 0600, never through a
  // symbolic link, so that a link planted there cannot make this user
  // create or lock another file) and waits up to `patience` for its write
  // lock. Raises the runtime error at `place` when the file cannot be opened
  // or locked, or when another process still holds the lock after
  // `patience`. Through the fault injection seam as FileOp::Lock.
  // `whileWaiting` is called at each turn of the wait, so that the caller's
  // own business (an ending signal, the Break key) acts at once.
  FileLock(const std::string& path, std::chrono::milliseconds patience, FailurePlace place,
           void (*whileWaiting)() = nullptr);

 private:
  OwnedDescriptor fd_;
};

/*
 * Opens a lock file, checks that it is a regular one, then retries the lock every 10 ms until it
 * is granted or patience runs out. An error raised here also closes the descriptor, which fd_
 * already owns.
 */
#include "dos/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "dos/fault_injection.h"
#include "dos/trace_log.h"

FileLock::FileLock(const std::string& path, std::chrono::milliseconds patience, FailurePlace place,
                   void (*whileWaiting)()) {
  int err = InjectedFault(FileOp::Lock);
  if (err == 0) {
    // Not followed where it is a symlink, nor waited on where it is a FIFO.
    fd_.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                   0600));
    if (!fd_.IsOpen()) err = errno;
  }
  if (err != 0) RaiseSystemError(err, true, place, "cannot open " + path);
  struct stat info {};
  if (fstat(fd_.Get(), &info) != 0) RaiseSystemError(errno, true, place, "cannot open " + path);
  if (!S_ISREG(info.st_mode)) {
    RaiseRuntimeError(dos_error::kAccessDenied, place, path + ": not a regular file");
  }
  const auto end = std::chrono::steady_clock::now() + patience;
  // Start and length stay 0, which locks the whole file however far it grows.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  bool waited = false;
  while (fcntl(fd_.Get(), F_SETLK, &lock) != 0) {
    // POSIX lets a held lock report either EACCES or EAGAIN; these and an interrupted call are
    // tried again.
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) {
      RaiseSystemError(errno, true, place, "cannot lock " + path);
    }
    // Tested only after a failed try, so a patience of 0 still gets one attempt.
    if (std::chrono::steady_clock::now() > end) {
      RaiseRuntimeError(dos_error::kAccessDenied, place, path + ": another program holds its lock");
    }
    if (!waited) TraceLog("waiting for the lock of %s", path.c_str());
    waited = true;
    if (whileWaiting != nullptr) whileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

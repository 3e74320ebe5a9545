/*
 * Forks a child that takes the write lock and talks to the test through two pipes. Over `ready` it
 * sends one byte, 'y' or 'n', which the constructor waits for. On `hold` it blocks until the
 * destructor closes the other end, which must come before waitpid.
 */
#include "support/lock_holder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

LockHolder::LockHolder(const std::string& path, std::chrono::milliseconds release) {
  int ready[2];
  int hold[2];
  if (pipe(ready) != 0) return;
  if (pipe(hold) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  child_ = fork();
  if (child_ == 0) {
    close(ready[0]);
    close(hold[1]);  // so that the test's closing its end is the end of the pipe
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    // l_start and l_len stay 0, which locks the whole file.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const char ok = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    [[maybe_unused]] const auto wrote = write(ready[1], &ok, 1);
    if (release.count() > 0) {
      usleep(static_cast<useconds_t>(release.count() * 1000));
    } else {
      char byte;
      [[maybe_unused]] const auto got = read(hold[0], &byte, 1);
    }
    _exit(0);
  }
  close(ready[1]);
  close(hold[0]);
  char ok = 'n';
  held_ = child_ > 0 && read(ready[0], &ok, 1) == 1 && ok == 'y';
  close(ready[0]);
  hold_ = hold[1];
}

LockHolder::~LockHolder() {
  if (hold_ >= 0) close(hold_);
  if (child_ > 0) waitpid(child_, nullptr, 0);
}

// The lock between programs: another process holding it makes a FileLock
// wait, and fail once its patience is out; given up, it is taken.
#include "dos/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "dos/seams.h"
#include "support/temp_game_dir.h"

namespace {

// A process that holds the write lock of `path` until `release` has passed
// (or, with none, until its pipe to the test is closed): the test may go on
// once Holder's constructor returns.
class Holder {
 public:
  Holder(const std::string& path, std::chrono::milliseconds release) {
    int ready[2];
    int hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      close(hold[1]);  // so that the test's closing its end is the end of the pipe
      const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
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
    held_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
    close(ready[0]);
    hold_ = hold[1];
  }
  ~Holder() {
    if (hold_ >= 0) close(hold_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  bool Held() const { return held_; }

 private:
  pid_t child_ = -1;
  int hold_ = -1;
  bool held_ = false;
};

TEST(FileLock, ALockAnotherProcessHoldsIsWaitedForAndRefusedAfterThePatience) {
  TempGameDir dir;
  const std::string path = dir.Path() + "/x.lock";
  {
    const Holder holder(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(holder.Held());
    try {
      const FileLock lock(path, std::chrono::milliseconds(100), {7, 7});
      FAIL() << "the lock was taken while another process held it";
    } catch (const RuntimeError& failure) {
      EXPECT_EQ(failure.words, path + ": another program holds its lock");
      EXPECT_EQ(failure.code, 5);
    }
  }
  // Given up while this one waits: taken, however long the other held it.
  const Holder brief(path, std::chrono::milliseconds(200));
  ASSERT_TRUE(brief.Held());
  EXPECT_NO_THROW(const FileLock lock(path, std::chrono::seconds(30), {7, 7}));
}

TEST(FileLock, NeverThroughALinkAndCreatedForTheOwnerAlone) {
  TempGameDir dir;
  dir.WriteFile("target", "kept");
  ASSERT_EQ(symlink("target", "link.lock"), 0);
  EXPECT_THROW(FileLock("link.lock", std::chrono::milliseconds(0), {7, 7}), RuntimeError);
  EXPECT_EQ(dir.ReadFile("target"), "kept");
  const mode_t previous = umask(0);
  { const FileLock lock("new.lock", std::chrono::milliseconds(0), {7, 7}); }
  umask(previous);
  struct stat info {};
  ASSERT_EQ(stat("new.lock", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  InjectFault(FileOp::Lock, ENOLCK);
  EXPECT_THROW(FileLock("new.lock", std::chrono::milliseconds(0), {7, 7}), RuntimeError);
}

}  // namespace

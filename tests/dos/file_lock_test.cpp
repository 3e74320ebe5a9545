// The lock between programs: another process holding it makes a FileLock
// wait, and fail once its patience is out; given up, it is taken.
#include "dos/file_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "dos/seams.h"
#include "support/lock_holder.h"
#include "support/temp_game_dir.h"

namespace {

TEST(FileLock, ALockAnotherProcessHoldsIsWaitedForAndRefusedAfterThePatience) {
  TempGameDir dir;
  const std::string path = dir.Path() + "/x.lock";
  {
    const LockHolder holder(path, std::chrono::milliseconds(0));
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
  const LockHolder brief(path, std::chrono::milliseconds(200));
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

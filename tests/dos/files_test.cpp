// DosFile owns its descriptor: it closes it when it goes out of scope, on an
// error path too, and a move hands it over without closing it.
#include "dos/files.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include "dos/failure.h"
#include "dos/seams.h"
#include "support/required_tool.h"
#include "support/temp_game_dir.h"

namespace {

bool IsOpenDescriptor(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

TEST(DosFile, ClosesItselfAndMovesWithoutClosing) {
  TempGameDir dir;
  dir.WriteFile("a.txt", "abc");
  int fd = -1;
  {
    DosFile first = OpenForReading("a.txt", {9, 9});
    fd = first.fd.Get();
    DosFile second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.fd.Get(), fd);
    DosFile third;
    third = std::move(second);
    EXPECT_TRUE(IsOpenDescriptor(fd));
    char byte = 0;
    EXPECT_EQ(ReadBytes(third, &byte, 1, {9, 9}), 1u);
    EXPECT_EQ(byte, 'a');
  }
  EXPECT_FALSE(IsOpenDescriptor(fd));

  DosFile closed = OpenForReading("a.txt", {9, 9});
  fd = closed.fd.Get();
  CloseFile(closed, {9, 9});
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_FALSE(IsOpenDescriptor(fd));
}

// A failed read or write leaves nothing open once the error has unwound.
TEST(DosFile, FailuresLeaveNoDescriptorOpen) {
  TempGameDir dir;
  dir.WriteFile("a.txt", "abc");
  for (FileOp op : {FileOp::Read, FileOp::Write}) {
    int fd = -1;
    InjectFault(op, EIO);
    try {
      DosFile file =
          op == FileOp::Read ? OpenForReading("a.txt", {9, 9}) : CreateForWriting("b.txt", {9, 9});
      fd = file.fd.Get();
      char byte = 0;
      if (op == FileOp::Read) {
        ReadBytes(file, &byte, 1, {9, 9});
      } else {
        WriteBytes(file, "x", {9, 9});
      }
      FAIL() << "no failure";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, op == FileOp::Read ? 162 : 101);
    }
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(IsOpenDescriptor(fd));
  }
}

// A file system that cannot flush a directory at all says so in one of
// several ways (EOPNOTSUPP is ENOTSUP on Linux, a code of its own on macOS):
// the rename stands and nothing is reported. A failing disk still is.
TEST(DosFile, ADirectoryThatCannotBeFlushedIsNoFailure) {
  TempGameDir dir;
  for (const int err : {EINVAL, ENOTSUP, EOPNOTSUPP, ENOSYS}) {
    InjectFault(FileOp::Sync, err);
    EXPECT_NO_THROW(SyncDirectory({}, {9, 9})) << err;
  }
  InjectFault(FileOp::Sync, EIO);
  EXPECT_THROW(SyncDirectory({}, {9, 9}), RuntimeError);
}

// A user outside the old file's group cannot give that group to the
// replacement (fchown refuses): the group bits become the others' bits and
// setgid goes, so the user's own group gains nothing the file did not give
// everyone. Making such a user and file needs root (CI runs as root); the
// rewrite then runs in a child as nobody.
TEST(DosFile, AGroupThatCannotBeGivenTakesTheOthersBits) {
  if (geteuid() != 0) {
    return MissingTool("root", "run as root, as CI does: a file of a group its user is not in");
  }
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNoGroup = 65534;
  constexpr gid_t kForeignGroup = 4242;
  TempGameDir dir;
  dir.WriteFile("old.cfg", "x");
  ASSERT_EQ(chown("old.cfg", kNobody, kForeignGroup), 0);
  ASSERT_EQ(chmod("old.cfg", 02674), 0);  // setgid, group rwx, others r
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0) {
      _exit(3);
    }
    try {
      DosFile model = OpenForReading("old.cfg", {9, 9});
      DosFile made = CreateExclusive("new.cfg", {9, 9});
      CopyOwnerAndPermissions(model, made, {9, 9});
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  struct stat made {};
  ASSERT_EQ(stat("new.cfg", &made), 0);
  EXPECT_EQ(made.st_gid, kNoGroup);
  EXPECT_EQ(made.st_mode & 07777, 0644u);
}

// A missing file is "file not found" where its folder is there (the root
// always is), "path not found" where the folder is missing, as DOS tells them.
TEST(DosFile, AMissingFolderIsPathNotFound) {
  TempGameDir dir;
  dir.MakeDirectory("maps");
  const std::pair<const char*, int> cases[] = {
      {"NOSUCH.CFG", dos_error::kFileNotFound},
      {"maps/NOSUCH.MAP", dos_error::kFileNotFound},
      {"/NOSUCH.CFG", dos_error::kFileNotFound},
      {"gone/NOSUCH.MAP", dos_error::kPathNotFound},
      {"maps/gone/NOSUCH.MAP", dos_error::kPathNotFound},
  };
  for (const auto& [path, code] : cases) {
    try {
      OpenPathForReading(path, {9, 9});
      ADD_FAILURE() << path << " opened";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, code) << path;
    }
  }
}

}  // namespace

namespace {

// The one whole-file reader: a file of any size up to the limit, however it
// compares with the room it starts with, and never more than the limit.
TEST(ReadUpTo, TheWholeFileOrTheLimit) {
  TempGameDir dir;
  std::string large(100'000, 'x');
  large[99'999] = 'y';
  dir.WriteFile("large", large);
  dir.WriteFile("empty", "");
  DosFile file = OpenForReading("large", {9, 9});
  EXPECT_EQ(ReadUpTo(file, 1'000'000, {9, 9}), large);
  DosFile again = OpenForReading("large", {9, 9});
  EXPECT_EQ(ReadUpTo(again, 10, {9, 9}), std::string(10, 'x'));
  DosFile empty = OpenForReading("empty", {9, 9});
  EXPECT_EQ(ReadUpTo(empty, 10, {9, 9}), "");
}

// Folders are made for the owner alone when asked so, whatever the umask
// allows; one in the way, or a fault, raises the error at the place given.
TEST(MakeFolders, MakesEachMissingOneWithThePermissionsAsked) {
  TempGameDir dir;
  const mode_t previous = umask(022);
  MakeFolders(dir.Path() + "/a/b/c/", {9, 9}, 0700);
  umask(previous);
  for (const char* folder : {"a", "a/b", "a/b/c"}) {
    struct stat info {};
    ASSERT_EQ(stat(folder, &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  MakeFolders(dir.Path() + "/a/b", {9, 9}, 0700);  // there already: no failure
  dir.WriteFile("file", "");
  try {
    MakeFolders(dir.Path() + "/file/d", {9, 9}, 0700);
    FAIL() << "a folder under a file";
  } catch (const RuntimeError& failure) {
    EXPECT_EQ(failure.place, (FailurePlace{9, 9}));
    EXPECT_EQ(failure.words, "cannot make the folder " + dir.Path() + "/file/d: Not a directory");
  }
  InjectFault(FileOp::MakeFolder, EROFS, 1);
  EXPECT_THROW(MakeFolders("e/f", {9, 9}, 0700), RuntimeError);
  EXPECT_TRUE(dir.Exists("e"));
  EXPECT_FALSE(dir.Exists("e/f"));
}

}  // namespace

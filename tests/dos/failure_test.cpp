// The runtime error line and the DOS codes of system errors.
#include "dos/failure.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "dos/files.h"
#include "support/temp_game_dir.h"

namespace {

TEST(RuntimeErrorLine, ThreeDigitsAndUpperCaseHexPlace) {
  // Small values show the padding: code 2 fills three digits, segment and offset four each, and
  // the line ends in CR LF.
  EXPECT_EQ(RuntimeErrorLine(2, {0x0001, 0x0010}), "Runtime error 002 at 0001:0010.\r\n");
  // The letters in 00AB pin upper case, which the row above cannot; the code stays decimal, so 203
  // is not printed as CB.
  EXPECT_EQ(RuntimeErrorLine(203, {0x0004, 0x00AB}), "Runtime error 203 at 0004:00AB.\r\n");
}

TEST(DosCodeForErrno, Table) {
  struct Case {
    int err;
    // The direction of the transfer can decide the code: EIO gives 101 when writing but 162 when
    // reading.
    bool writing;
    int code;
  };
  for (const Case& c : std::vector<Case>{{ENOENT, false, 2},
                                         {ENOTDIR, false, 3},
                                         {EMFILE, false, 4},
                                         {ENFILE, false, 4},
                                         {EACCES, false, 5},
                                         {EPERM, true, 5},
                                         {EISDIR, false, 5},
                                         {EEXIST, true, 5},
                                         {ENOSPC, true, 101},
                                         {EIO, true, 101},
                                         {EIO, false, 162},
                                         {EROFS, true, 150},
                                         {ENOMEM, false, 203},
                                         {EBADF, true, 103},
                                         {ENXIO, false, 162}}) {
    EXPECT_EQ(DosCodeForErrno(c.err, c.writing), c.code) << c.err;
  }
}

TEST(FileErrors, MissingDirectoryIsPathNotFound) {
  TempGameDir dir;
  // Neither file exists in the fresh directory; only the second name also lacks its folder, which
  // turns code 2 into 3.
  for (auto [name, code] :
       std::vector<std::pair<std::string, int>>{{"nothere.txt", 2}, {"nodir/x.txt", 3}}) {
    try {
      // The place {9, 9} is arbitrary here, as only the error's code is compared.
      OpenForReading(name, {9, 9});
      FAIL() << name;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, code) << name;
    }
  }
}

}  // namespace

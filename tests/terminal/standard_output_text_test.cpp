// The record main.cpp hands the map commands: the width of the terminal on
// standard output, and each CP437 byte as the terminal is to be sent it.
#include "terminal/standard_output_text.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/required_tool.h"

namespace {

// StandardOutputText() with standard output on `fd` for the call.
TextOutputRecord WithStandardOutputOn(int fd) {
  const int saved = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);
  const TextOutputRecord record = StandardOutputText();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  return record;
}

TEST(StandardOutputText, TheTerminalsWidthOrEighty) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    return MissingTool("a pseudo-terminal", "mount devpts on /dev/pts");
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const winsize size{30, 137, 0, 0};
  ASSERT_EQ(ioctl(slave, TIOCSWINSZ, &size), 0);
  EXPECT_EQ(WithStandardOutputOn(slave).columns, 137);
  close(slave);
  close(master);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(WithStandardOutputOn(ends[1]).columns, 80);  // a pipe has no width
  close(ends[0]);
  close(ends[1]);
}

TEST(StandardOutputText, TheLocaleSaysWhetherItIsUtf8) {
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_TRUE(StandardOutputText().utf8);
  setenv("LC_ALL", "C", 1);
  EXPECT_FALSE(StandardOutputText().utf8);
  unsetenv("LC_ALL");
}

}  // namespace

// The trace: off unless opened, a line per call with the time and the
// process, every byte from outside shown escaped, and only ever a regular
// file of its own, never the terminal or a link's target.
#include "dos/trace_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "dos/seams.h"
#include "support/temp_game_dir.h"

namespace {

TEST(TraceLog, WritesNothingUntilOpenedAndNothingOnceClosed) {
  TempGameDir dir;
  EXPECT_FALSE(TraceOn());
  TraceLog("before");
  ASSERT_EQ(OpenTraceLog("trace.log"), "");
  EXPECT_TRUE(TraceOn());
  TraceLog("during %d", 1);
  CloseTraceLog();
  TraceLog("after");
  const std::string trace = dir.ReadFile("trace.log");
  EXPECT_EQ(trace.find("before"), std::string::npos);
  EXPECT_EQ(trace.find("after"), std::string::npos);
  EXPECT_NE(trace.find("during 1\n"), std::string::npos);
  EXPECT_TRUE(dir.streams.output.empty() && dir.streams.error.empty());
}

TEST(TraceLog, AppendsTimestampedLinesToAFileOfItsOwnersAlone) {
  TempGameDir dir;
  dir.WriteFile("old.log", "kept\n");
  const mode_t previous = umask(0);
  ASSERT_EQ(OpenTraceLog("new.log"), "");
  TraceLog("first");
  ASSERT_EQ(OpenTraceLog("old.log"), "");  // closes new.log
  umask(previous);
  TraceLog("second %s", "line");
  ResetDosSeams();  // closes the trace, as between tests
  TraceLog("not written");

  struct stat info {};
  ASSERT_EQ(stat("new.log", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::regex line("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z \\[" +
                        std::to_string(getpid()) + "\\] first\n");
  EXPECT_TRUE(std::regex_match(dir.ReadFile("new.log"), line)) << dir.ReadFile("new.log");
  const std::string old = dir.ReadFile("old.log");
  EXPECT_TRUE(old.starts_with("kept\n")) << old;
  EXPECT_TRUE(old.ends_with("] second line\n")) << old;
}

// A name read from a file or the disk cannot add a line, or send the
// terminal of whoever reads the trace a command.
TEST(TraceLog, ShowsEveryByteThatIsNotPrintableAscii) {
  TempGameDir dir;
  ASSERT_EQ(OpenTraceLog("trace.log"), "");
  TraceLog("reading %s", "a\nb\r\x1b]0;x\x07\x7f\x9b\xc3\xa9 'q'\\");
  CloseTraceLog();
  const std::string trace = dir.ReadFile("trace.log");
  EXPECT_TRUE(trace.ends_with("] reading a\\x0ab\\x0d\\x1b]0;x\\x07\\x7f\\x9b\\xc3\\xa9 'q'\\\n"))
      << trace;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1);
}

TEST(TraceLog, RefusesALinkAndAnythingButARegularFile) {
  TempGameDir dir;
  dir.WriteFile("target", "untouched");
  ASSERT_EQ(symlink("target", "link.log"), 0);
  ASSERT_EQ(symlink("missing", "dangling.log"), 0);
  ASSERT_EQ(mkfifo("fifo.log", 0600), 0);  // no reader: an open that blocked would hang here
  dir.MakeDirectory("folder.log");
  for (const char* path :
       {"link.log", "dangling.log", "fifo.log", "folder.log", "/dev/null", "missing/trace.log"}) {
    EXPECT_NE(OpenTraceLog(path), "") << path;
    EXPECT_FALSE(TraceOn()) << path;
  }
  EXPECT_EQ(dir.ReadFile("target"), "untouched");
  EXPECT_FALSE(dir.Exists("missing"));
  if (isatty(STDIN_FILENO) && ttyname(STDIN_FILENO) != nullptr) {
    EXPECT_NE(OpenTraceLog(ttyname(STDIN_FILENO)), "");
  }
}

}  // namespace

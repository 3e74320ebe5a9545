// A stop while a large duke3d.cfg is being rewritten, in a real terminal
// (tmux): the file is finished whole (nothing half-written, no temporary file
// left), the launcher never starts, the terminal comes back as it was found,
// and the status is the stop's.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "end_to_end_test.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::TmuxTerminal;

constexpr std::size_t kLargeConfig = 8 * 1024 * 1024;

// Lines ended with a line feed alone, which the rewrite ends with CR LF: the
// old and the new contents differ in every line.
std::string LargeGameConfig() {
  std::string config = SampleGameConfig("Tester");
  config.reserve(kLargeConfig + 100);
  const std::string filler = "Filler = \"" + std::string(70, 'f') + "\"\n";
  while (config.size() < kLargeConfig) config += filler;
  return config;
}

std::string WithCrLf(const std::string& text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 40);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  return crlf;
}

struct Stop {
  const char* what;
  int signal;  // 0: Ctrl-C typed
  int status;
};

class StopDuringRewrite : public e2e::EndToEndTest {};

TEST_F(StopDuringRewrite, FinishesTheFileWholeAndLaunchesNothing) {
  const std::string old = LargeGameConfig();
  const std::vector<Stop> stops = {{"SIGTERM", SIGTERM, 128 + SIGTERM},
                                   {"SIGHUP", SIGHUP, 128 + SIGHUP},
                                   {"SIGINT", SIGINT, 255},
                                   {"SIGQUIT", SIGQUIT, 128 + SIGQUIT},
                                   {"Ctrl-C typed", 0, 255}};
  for (const Stop& stop : stops) {
    TmuxTerminal terminal(80, 25,
                          {{"duke3d.cfg", old},
                           {"commit.dat", SampleLauncherConfig()},
                           {"FSTARTER.INF", "MapPath = \"maps\"\r\n"},
                           {"COMMIT.EXE", "#!/bin/sh\n: > launched\n"}});
    ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
    const std::string game = terminal.Directory() + "/game/";
    terminal.SendKeys("F10");
    ASSERT_TRUE(e2e::WaitUntil([&] { return std::filesystem::exists(game + "duke3d.in"); },
                               std::chrono::milliseconds(5000)))
        << stop.what << ": the rewrite was not seen\n"
        << terminal.Describe();
    if (stop.signal != 0) {
      ASSERT_EQ(kill(terminal.ProgramPid(), stop.signal), 0);
    } else {
      terminal.SendKeys("C-c");
    }
    EXPECT_EQ(terminal.WaitForExit(), stop.status) << stop.what << "\n" << terminal.Describe();
    EXPECT_FALSE(std::filesystem::exists(game + "launched")) << stop.what;
    EXPECT_FALSE(std::filesystem::exists(game + "duke3d.in")) << stop.what;
    EXPECT_FALSE(std::filesystem::exists(game + "commit.in")) << stop.what;
    const std::string after = terminal.Read("game/duke3d.cfg");
    EXPECT_TRUE(after == old || after == WithCrLf(old))
        << stop.what << ": duke3d.cfg has " << after.size() << " bytes";
    ExpectGivenBack(terminal, stop.what);
  }
}

}  // namespace

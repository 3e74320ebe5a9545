// The fixture of every end-to-end test: the built program and tmux are
// needed (without them the test skips, or fails under CI), and the terminal
// must be given back as it was found on every way out.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/required_tool.h"
#include "tmux_terminal.h"

namespace e2e {

// Missing the built program means the tests were not started through ctest.
inline constexpr std::string_view kHowToGetTheProgram =
    "run the end-to-end tests through ctest, which names the built program";

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ProgramPath() == nullptr) return MissingTool("FSTARTER_BINARY", kHowToGetTheProgram);
    if (!OnPath("tmux")) return MissingTool("tmux", "scripts/install-deps, Debian package tmux");
  }

  // The terminal as found again: settings, normal screen, cursor shown.
  static void ExpectGivenBack(const TmuxTerminal& terminal, const std::string& where = "") {
    EXPECT_EQ(terminal.Read("stty.after"), terminal.Read("stty.before")) << where;
    EXPECT_EQ(terminal.Format("#{alternate_on} #{cursor_flag}"), "0 1") << where;
  }
};

}  // namespace e2e

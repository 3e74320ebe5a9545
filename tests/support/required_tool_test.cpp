// A missing tool skips a test on a developer's machine but fails it under CI,
// so that CI cannot pass with the end-to-end or DOS tests left out.
#include "support/required_tool.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets CI for one test and puts back what was there.
class CiVariable {
 public:
  explicit CiVariable(const char* value) {
    if (const char* old = std::getenv("CI")) old_ = old;
    if (value == nullptr) {
      unsetenv("CI");
    } else {
      setenv("CI", value, 1);
    }
  }
  ~CiVariable() {
    if (old_) {
      setenv("CI", old_->c_str(), 1);
    } else {
      unsetenv("CI");
    }
  }
  CiVariable(const CiVariable&) = delete;
  CiVariable& operator=(const CiVariable&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(RequiredTool, WhatCountsAsACiRun) {
  for (const char* value : {"true", "1", "yes"}) {
    CiVariable ci(value);
    EXPECT_TRUE(RunningUnderCi()) << value;
  }
  for (const char* value : {static_cast<const char*>(nullptr), "", "0", "false"}) {
    CiVariable ci(value);
    EXPECT_FALSE(RunningUnderCi()) << (value == nullptr ? "unset" : value);
  }
}

TEST(RequiredTool, UnderCiAMissingToolFailsNamingItsInstallStep) {
  CiVariable ci("true");
  EXPECT_FATAL_FAILURE(MissingTool("tmux", "apt-get install tmux"),
                       "tmux is missing (apt-get install tmux)");
}

}  // namespace

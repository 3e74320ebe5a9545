/*
 * Looks at CI and PATH, and turns a missing requirement into a googletest failure or skip of the
 * running test.
 */
#include "support/required_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dos/program_execution.h"

bool RunningUnderCi() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string value = ci;
  return !value.empty() && value != "0" && value != "false";
}

bool OnPath(std::string_view name) {
  return !FindOnPath(name).empty();
}

void MissingTool(std::string_view tool, std::string_view installStep) {
  const std::string message = std::string(tool) + " is missing (" + std::string(installStep) + ")";
  // GTEST_FAIL returns from this function, so the skip below is reached only outside CI.
  if (RunningUnderCi()) GTEST_FAIL() << message << "; CI runs every test, none may skip";
  GTEST_SKIP() << message;
}

void NotHere(std::string_view what, std::string_view why) {
  GTEST_SKIP() << "not here: " << what << " (" << why << ")";
}

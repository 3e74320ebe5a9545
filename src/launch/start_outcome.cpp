/*
 * Pairs DOS codes with the user's words; StartFailure derives both from an errno value,
 * CannotStart is given them.
 */
#include "launch/start_outcome.h"

#include <cstring>

#include "dos/program_execution.h"

ProgramStart CannotStart(int dosCode, std::string_view path, const std::string& why) {
  return {{dosCode, "cannot start " + std::string(path) + ": " + why}, {}, {}};
}

// When program differs from path the message nests: "cannot start A: cannot start B: why".
ProgramRun StartFailure(const std::string& path, const std::string& program, int err) {
  const std::string why = std::strerror(err);
  return {DosCodeOfStartError(err),
          "cannot start " + path + ": " +
              (program == path ? why : "cannot start " + program + ": " + why)};
}

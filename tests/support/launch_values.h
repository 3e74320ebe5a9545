// The values the launch is handed, made as tests need them: the options of
// a dry run, and a launcher's command without the match behind it.
#pragma once

#include <string_view>

#include "launch/command_line.h"
#include "launch/launch_options.h"

// As `fstarter --dry-run` leaves them.
inline LaunchOptions DryRunOptions() {
  LaunchOptions options;
  options.dryRun = true;
  return options;
}

inline LaunchCommand LauncherCommand(std::string_view path, ProgramKind kind,
                                     std::string_view commandLine) {
  return {BoundedText<255>(path), BoundedText<255>(commandLine), kind};
}

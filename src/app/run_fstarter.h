// The program's entry: the start-up order, the main menu, and the one policy
// for every way the program ends.
//
// Every way out, normal or not, comes back to RunFstarter as a ProgramEnd or
// RuntimeError exception (or a refused memory request), so the console is
// closed, and the terminal restored, exactly once before the status is
// returned.
#pragma once

#include <string_view>

#include "launch/launch_options.h"

// What start-up says, and ends with status 0 on, where there is no duke3d.cfg.
inline constexpr std::string_view kNotInGameDirectoryMessage =
    "FragStart'er MUST be run from the Duke Nuke'em 3D directory";

// Runs the whole program on the attached console device in the current
// directory, F10 launching with `options` (none: a plain start, as without
// options); returns the exit status.
int RunFstarter(const LaunchOptions& options = {});

// Start-up: the settings file (created unless a dry run), the start values
// (the command line's match, when it sets one), duke3d.cfg, the map
// catalogue and the first drawing of the main screen. For tests.
void StartUp(const LaunchOptions& options = {});

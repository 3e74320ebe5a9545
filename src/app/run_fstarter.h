// The program's entry: the start-up order, the main menu, and the one policy
// for every way the program ends.
//
// Every way out, normal or not, comes back to RunFstarter as a ProgramEnd or
// RuntimeError exception (or a refused memory request), so the console is
// closed, and the terminal restored, exactly once before the status is
// returned.
#pragma once

#include <string_view>

// What start-up says, and ends with status 0 on, where there is no duke3d.cfg.
inline constexpr std::string_view kNotInGameDirectoryMessage =
    "FragStart'er MUST be run from the Duke Nuke'em 3D directory";

// Set from --dry-run before RunFstarter: F10 prints what the launch would
// change and run instead of doing it, and start-up does not create
// FSTARTER.INF.
extern bool DryRun;

// Runs the whole program on the attached console device in the current
// directory; returns the exit status.
int RunFstarter();

// Start-up: the settings file, the start values, duke3d.cfg, the map
// catalogue and the first drawing of the main screen. For tests.
void StartUp();

// The launcher's command line, built from the match settings, and the path
// the launcher is started from.
#pragma once

#include "dos/bounded_text.h"
#include "dos/program_execution.h"

// The command tail passed to the launcher, set by the launch.
extern BoundedText<255> CommandLine;

// The full path of the launcher, set by the launch.
extern BoundedText<255> LauncherPath;

// The switches of the chosen match: episode and level ("/v1 /l8" with a user
// map), skill, monsters off, respawn mode and game type, and with a user map
// its switch at the end (UserMapSwitch), the map named as the kind of
// launcher that gets the line names files: by DOS paths for a DOS launcher,
// which runs inside DOSBox, else by this system's. Changes nothing.
BoundedText<255> BuildCommandLine(ProgramKind launcher);

// The current directory, a slash and the launcher's name as it stands there,
// matched regardless of letter case (COMMIT.EXE when none is there). When
// that does not fit in 255 characters, or the current directory has no name,
// the path relative to the current directory: "./" and the name, which names
// the same file for a launcher that runs in the game directory.
BoundedText<255> ExpandLauncherPath();

// Sets LauncherPath and CommandLine for the launcher as it stands on disk,
// and returns its kind: what the launch and its dry run both start from.
ProgramKind PrepareLaunchCommand();

// Both texts empty, as at program start.
void ResetLaunchState();

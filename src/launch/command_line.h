// The launcher's command line, built from the match settings, and the path
// the launcher is started from: the launch's LaunchCommand.
#pragma once

#include "dos/bounded_text.h"
#include "dos/program_execution.h"

// What the launch starts: the launcher's full path, the command tail it is
// passed, and the kind of program the file is, which decides how the tail
// names the map and whether DOSBox runs it.
struct LaunchCommand {
  BoundedText<255> LauncherPath;
  BoundedText<255> CommandLine;
  ProgramKind LauncherKind = ProgramKind::Missing;
};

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

// The command for the launcher as it stands on disk: what the launch and
// its dry run both start from.
LaunchCommand PrepareLaunchCommand();

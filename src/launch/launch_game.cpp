#include "launch/launch_game.h"

#include "config/config_rewriter.h"
#include "console/console.h"
#include "dos/failure.h"
#include "dos/heap_arena.h"
#include "dos/program_execution.h"
#include "launch/command_line.h"
#include "maps/map_check.h"
#include "match/match_settings.h"
#include "match/version.h"

void LaunchGame() {
  // A failure in either rewrite ends the program here, before anything else:
  // the launcher never runs on half-written configuration.
  // A stop that arrives meanwhile ends the program between the files, each
  // of them whole, and never starts the launcher.
  WriteLauncherConfig();
  CheckBreak();
  WriteGameConfig();
  CheckBreak();
  const ProgramKind launcher = PrepareLaunchCommand();
  ClearScreen();
  ReleaseHeap(StartupHeapMark);  // MapList is not used again

  CheckBreak();
  SuspendConsole();
  WarnAboutChosenMap();
  const ProgramRun run = RunProgram(LauncherPath, launcher, CommandLine);
  ResumeConsole();

  WriteText(FarewellLine());
  ShowCursor();
  // A launcher that ran is not judged; one that could not be started at all
  // is reported, after the terminal is given back, with its DOS code.
  if (run.dosCode != 0) throw ProgramEnd{run.dosCode, "fstarter: " + run.reason + "\n"};
  throw ProgramEnd{0};
}

#include "launch/launch_game.h"

#include "config/config_rewriter.h"
#include "console/console.h"
#include "launch/command_line.h"
#include "menu/match_settings.h"
#include "platform/console_device.h"
#include "platform/failure.h"
#include "platform/heap_arena.h"
#include "platform/program_execution.h"

void LaunchGame() {
  // A failure in either rewrite ends the program here, before anything else:
  // the launcher never runs on half-written configuration.
  WriteLauncherConfig();
  WriteGameConfig();
  CommandLine = BuildCommandLine();
  ClearScreen();
  LauncherPath = ExpandLauncherPath();
  ReleaseHeap(StartupHeapMark);  // MapList is not used again

  ConsoleDevice* device = AttachedConsoleDevice();
  if (device != nullptr) device->Suspend();
  const ProgramRun run = RunProgram(LauncherPath, CommandLine);
  if (device != nullptr) device->Resume();

  WriteText(FarewellLine());
  ShowCursor();
  // A launcher that ran is not judged; one that could not be started at all
  // is reported, after the terminal is given back, with its DOS code.
  if (run.dosCode != 0) throw ProgramEnd{run.dosCode, "fstarter: " + run.reason + "\n"};
  throw ProgramEnd{0};
}

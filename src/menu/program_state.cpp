/*
 * Returns the program's global state to its starting point by running the resets of settings,
 * maps, launch, heap, directory search, console, screen and faults.
 */
#include "menu/program_state.h"

#include "console/console.h"
#include "launch/command_line.h"
#include "maps/map_list.h"
#include "menu/match_settings.h"
#include "platform/directory_search.h"
#include "platform/fault_injection.h"
#include "platform/heap_arena.h"
#include "platform/screen_memory.h"

void ResetProgramState() {
  ResetMatchSettings();
  ResetMapList();
  ResetLaunchState();
  ResetHeapArena();
  EndDirectorySearch();
  ResetConsole();
  ResetScreenMemory();
  ClearInjectedFaults();
}

#include "support/program_state.h"

#include "console/console.h"
#include "console/screen_memory.h"
#include "console/side_panel.h"
#include "dos/directory_search.h"
#include "dos/entry_lookup.h"
#include "dos/fault_injection.h"
#include "dos/heap_arena.h"
#include "launch/ipx_join.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "screens/map_panel.h"

void ResetProgramState() {
  ResetMatchSettings();
  ResetMapList();
  ResetHeapArena();
  EndDirectorySearch();
  ResetConsole();
  ResetScreenMemory();
  ResetSidePanel();
  ResetMapPanel();
  ClearInjectedFaults();
  SimulateCaseInsensitiveLookUp(false);
  SetIpxJoinPatience(kIpxJoinPatience);
}

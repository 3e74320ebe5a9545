/*
 * Runs the modules' own reset functions one after another; TextOutput is instead overwritten with
 * a default-constructed record. Global state added later needs its own line here to be reset.
 */
#include "support/program_state.h"

#include "console/background_work.h"
#include "console/console.h"
#include "console/screen_memory.h"
#include "console/side_panel.h"
#include "console/text_output.h"
#include "dos/seams.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "net/seams.h"
#include "screens/seams.h"

void ResetProgramState() {
  ResetMatchSettings();
  ResetMapList();
  ResetConsole();
  ClearBackgroundWork();
  ResetScreenMemory();
  ResetSidePanel();
  TextOutput = TextOutputRecord{};
  ResetDosSeams();
  ResetNetSeams();
  ResetScreensSeams();
}

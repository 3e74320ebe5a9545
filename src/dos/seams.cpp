#include "dos/seams.h"

#include "dos/trace_log.h"

void ResetDosSeams() {
  ClearInjectedFaults();
  SimulateCaseInsensitiveLookUp(false);
  ResetHeapArena();
  ResetDirectorySearch();
  CloseTraceLog();
}

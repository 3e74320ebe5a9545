#include "dos/seams.h"

#include "dos/directory_search.h"

void ResetDosSeams() {
  ClearInjectedFaults();
  SimulateCaseInsensitiveLookUp(false);
  ResetHeapArena();
  EndDirectorySearch();
}

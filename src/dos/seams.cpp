/*
 * Puts fault, look-up, heap and search state back through their own resets.
 */
#include "dos/seams.h"

void ResetDosSeams() {
  ClearInjectedFaults();
  SimulateCaseInsensitiveLookUp(false);
  ResetHeapArena();
  ResetDirectorySearch();
}

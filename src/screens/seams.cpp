/*
 * Clears the screens' kept state by delegating to the panel's reset.
 */
#include "screens/seams.h"

// Any cache added later needs its reset called here.
void ResetScreensSeams() {
  ResetMapPanel();
}

/*
 * Restores the limit through the setter that tests shorten it with.
 */
#include "launch/seams.h"

void ResetLaunchSeams() {
  SetHostQuietLimit(kHostQuietLimit);
}

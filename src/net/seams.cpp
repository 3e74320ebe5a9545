#include "net/seams.h"

void ResetNetSeams() {
  SetHostQuietLimit(kHostQuietLimit);
  SetResolver({});
}

#include "launch/seams.h"

void ResetLaunchSeams() {
  SetIpxJoinPatience(kIpxJoinPatience);
}

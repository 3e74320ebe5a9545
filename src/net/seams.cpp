#include "net/seams.h"

namespace {
std::chrono::seconds routerLease = kRouterLease;
std::chrono::milliseconds routerAnswerWait = kRouterAnswerWait;
}  // namespace

void SetRouterLease(std::chrono::seconds lease) {
  routerLease = lease;
}
std::chrono::seconds RouterLease() {
  return routerLease;
}
void SetRouterAnswerWait(std::chrono::milliseconds wait) {
  routerAnswerWait = wait;
}
std::chrono::milliseconds RouterAnswerWait() {
  return routerAnswerWait;
}

void ResetNetSeams() {
  SetHostQuietLimit(kHostQuietLimit);
  SetRouterLease(kRouterLease);
  SetRouterAnswerWait(kRouterAnswerWait);
  SetResolver({});
}

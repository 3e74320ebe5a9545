/*
 * Keeps a shared list of armed faults; InjectedFault fires the first one due for an operation and
 * removes it, so each fires once.
 */
#include "dos/fault_injection.h"

#include <csignal>
#include <vector>

#include "dos/seams.h"

namespace {
struct ArmedFault {
  FileOp op;
  int err;
  int skip;
};
std::vector<ArmedFault> armedFaults;
}  // namespace

void InjectFault(FileOp op, int err, int skip) {
  armedFaults.push_back({op, err, skip});
}

void ClearInjectedFaults() {
  armedFaults.clear();
}

std::size_t ArmedFaultCount() {
  return armedFaults.size();
}

int InjectedFault(FileOp op) {
  for (auto it = armedFaults.begin(); it != armedFaults.end(); ++it) {
    if (it->op != op) continue;
    // With a skip of 2, two calls reaching this entry pass it by and the third fires it.
    if (it->skip > 0) {
      --it->skip;
      continue;
    }
    // Copied out first, since erasing invalidates the iterator.
    const int err = it->err;
    armedFaults.erase(it);
    if (err == kKillProcessFault) raise(SIGKILL);
    return err;
  }
  return 0;
}

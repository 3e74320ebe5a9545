#include "app/exit_status.h"

#include <cstring>
#include <string>

#include "dos/standard_streams.h"

int ExitStatusAfterOutput(int status) {
  const int failure = CloseStandardOutput();
  if (failure == 0 || status != 0) return status;
  WriteStandardError(std::string("fstarter: write error: ") + std::strerror(failure) + "\n");
  return kWriteErrorStatus;
}

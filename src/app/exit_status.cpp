#include "app/exit_status.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "dos/standard_streams.h"

int ExitStatusAfterOutput(int status) {
  const int failure = CloseStandardOutput();
  if (failure == 0 || status != 0) return status;
  // A reader that stopped reading (`fstarter --list-maps | head -1`) wanted
  // no more: no line, and the status of a program the pipe ended.
  if (failure == EPIPE) return 128 + SIGPIPE;
  WriteStandardError(std::string("fstarter: write error: ") + std::strerror(failure) + "\n");
  return kWriteErrorStatus;
}

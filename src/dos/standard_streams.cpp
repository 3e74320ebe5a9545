#include "dos/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "dos/ignored_signal.h"
#include "dos/seams.h"

namespace {
CapturedStreams* capturedStreams = nullptr;

// What became of standard output: the first write that failed (its errno),
// whether anything was written, and whether it was closed when the program
// started (the descriptor then holds /dev/null, so that no file the program
// opens takes its place and gets its text).
int outputFailure = 0;
bool outputWritten = false;
bool outputClosedAtStart = false;
TerminalTextFilter terminalFilter = nullptr;

// The text as `fd` is to get it.
std::string ForStream(int fd, std::string_view text) {
  if (terminalFilter == nullptr || isatty(fd) != 1) return std::string(text);
  return terminalFilter(text);
}

// A stream whose reader is gone (a pipe closed early) must not end the
// program with SIGPIPE before the other stream has its line and the status
// is returned: SIGPIPE is ignored for the write, which then fails (EPIPE)
// and is given up. The errno of a write that failed, else 0.
int WriteAll(int fd, std::string_view text) {
  const IgnoredSignal quiet(SIGPIPE);
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}
}  // namespace

void GuardStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open gives the lowest free descriptor: this one.
    if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) continue;
    if (fd == STDOUT_FILENO) outputClosedAtStart = true;
  }
}

void WriteStandardOutput(std::string_view text) {
  if (capturedStreams != nullptr) {
    capturedStreams->output.append(text);
    return;
  }
  if (text.empty() || outputFailure != 0) return;
  outputWritten = true;
  outputFailure =
      outputClosedAtStart ? EBADF : WriteAll(STDOUT_FILENO, ForStream(STDOUT_FILENO, text));
}

bool StandardOutputIsTerminal() {
  return capturedStreams == nullptr && isatty(STDOUT_FILENO) == 1;
}

void WriteStandardError(std::string_view text) {
  if (capturedStreams != nullptr) {
    capturedStreams->error.append(text);
  } else {
    WriteAll(STDERR_FILENO, ForStream(STDERR_FILENO, text));  // nowhere left to report to
  }
}

void FilterTextForTerminals(TerminalTextFilter filter) {
  terminalFilter = filter;
}

int CloseStandardOutput() {
  if (capturedStreams != nullptr || outputFailure != 0) return outputFailure;
  // Only the close tells of a write a file system kept back (NFS, a quota).
  // A stream closed from the start that was never written lost nothing.
  if (!outputClosedAtStart && close(STDOUT_FILENO) != 0 && errno != EINTR &&
      (errno != EBADF || outputWritten)) {
    outputFailure = errno;
  }
  return outputFailure;
}

void CaptureStandardStreams(CapturedStreams* capture) {
  capturedStreams = capture;
}

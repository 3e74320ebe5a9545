#include "dos/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "dos/ignored_signal.h"

namespace {
CapturedStreams* capturedStreams = nullptr;

// A stream whose reader is gone (a pipe closed early) must not end the
// program with SIGPIPE before the other stream has its line and the status
// is returned: SIGPIPE is ignored for the write, which then fails (EPIPE)
// and is given up.
void WriteAll(int fd, std::string_view text) {
  const IgnoredSignal quiet(SIGPIPE);
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;  // nowhere left to report to
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}
}  // namespace

void WriteStandardOutput(std::string_view text) {
  if (capturedStreams != nullptr) {
    capturedStreams->output.append(text);
  } else {
    WriteAll(STDOUT_FILENO, text);
  }
}

void WriteStandardError(std::string_view text) {
  if (capturedStreams != nullptr) {
    capturedStreams->error.append(text);
  } else {
    WriteAll(STDERR_FILENO, text);
  }
}

void CaptureStandardStreams(CapturedStreams* capture) {
  capturedStreams = capture;
}

#include "dos/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace {
CapturedStreams* capturedStreams = nullptr;

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere left to report to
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

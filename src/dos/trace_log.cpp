#include "dos/trace_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// -1 when off. Atomic: the relay's thread traces too.
std::atomic<int> traceFd{-1};

// The time and the process, in front of every line: "2027-01-04T13:00:56.123Z [4242] ".
std::string LineStart() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03ldZ [%ld] ", now.tv_nsec / 1000000L,
                static_cast<long>(getpid()));
  return text;
}

void AppendEscaped(std::string& line, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      line += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      line += escaped;
    }
  }
}

void WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the trace never changes what the program does
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

std::string OpenTraceLog(const std::string& path) {
  CloseTraceLog();
  // Non-blocking, so that a FIFO of that name cannot hang the start; never
  // through a link, so that a link planted under that name cannot point
  // the trace at another file of this user.
  const int fd =
      open(path.c_str(),
           O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return "not a regular file";
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  traceFd = fd;
  return {};
}

void CloseTraceLog() {
  const int fd = traceFd.exchange(-1);
  if (fd >= 0) close(fd);
}

bool TraceOn() {
  return traceFd.load(std::memory_order_relaxed) >= 0;
}

void TraceLog(const char* format, ...) {
  const int fd = traceFd.load();
  if (fd < 0) return;
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  std::string line = LineStart();
  AppendEscaped(line, text);
  line += '\n';
  WriteWhole(fd, line);
}

#include "dos/program_execution.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/failure.h"
#include "dos/fault_injection.h"
#include "dos/ignored_signal.h"
#include "dos/owned_descriptor.h"
#include "dos/shell_words.h"
#include "dos/trace_log.h"

extern char** environ;

namespace {

// Up to `most` of the first bytes of `file`, as exec and the kind of a
// program look at them, and the errno of an open that failed (0 when the
// file opened). Non-blocking, so that a FIFO of that name cannot hang here.
struct FileStart {
  std::string bytes;
  int openError = 0;
};
FileStart FirstBytes(const std::string& file, std::size_t most) {
  const OwnedDescriptor fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.IsOpen()) return {{}, errno};
  std::string head(most, '\0');
  ssize_t got;
  do {
    got = read(fd.Get(), head.data(), head.size());
  } while (got < 0 && errno == EINTR);
  head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return {std::move(head), 0};
}

}  // namespace

ProgramKind KindOfProgram(std::string_view pathView) {
  const FileStart start = FirstBytes(std::string(pathView), 2);
  if (start.openError != 0) {
    return (start.openError == ENOENT || start.openError == ENOTDIR) ? ProgramKind::Missing
                                                                     : ProgramKind::Native;
  }
  return start.bytes == "MZ" ? ProgramKind::Dos : ProgramKind::Native;
}

std::string FindOnPath(std::string_view name) {
  const char* pathVariable = std::getenv("PATH");
  const std::string_view directories = pathVariable != nullptr ? pathVariable : "/usr/bin:/bin";
  std::size_t start = 0;
  // With "/bin" the only pass sets start to 5, past the size of 4, which ends the loop.
  while (start <= directories.size()) {
    const std::size_t colon = directories.find(':', start);
    const std::size_t end = colon == std::string_view::npos ? directories.size() : colon;
    const std::string_view directory = directories.substr(start, end - start);
    if (!directory.empty() && directory.front() == '/') {
      std::string candidate = std::string(directory) + "/" + std::string(name);
      struct stat info {};
      if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    start = end + 1;
  }
  return {};
}

namespace {

// As many scripts as Linux lets name one another's interpreter.
constexpr int kMostInterpreters = 5;

// The first bytes of `file`, as many as exec looks at for the "#!" line.
std::string FileHead(const std::string& file) {
  return FirstBytes(file, 256).bytes;
}

bool IsBinaryFormat(std::string_view head) {
  constexpr std::array<std::string_view, 6> kMagics = {
      "\x7f"
      "ELF",
      "\xfe\xed\xfa\xce",
      "\xfe\xed\xfa\xcf",
      "\xce\xfa\xed\xfe",
      "\xcf\xfa\xed\xfe",
      "\xca\xfe\xba\xbe"};  // ELF; Mach-O
  return std::any_of(kMagics.begin(), kMagics.end(),
                     [&](std::string_view magic) { return head.starts_with(magic); });
}

// The interpreter a "#!" line names: up to the first blank or line end.
std::string Interpreter(std::string_view head) {
  head.remove_prefix(2);
  while (!head.empty() && (head.front() == ' ' || head.front() == '\t')) head.remove_prefix(1);
  const std::size_t end = head.find_first_of(" \t\n");
  return std::string(head.substr(0, end));
}

int ExecErrorOf(const std::string& file, int depth) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EACCES;
  if (access(file.c_str(), X_OK) != 0) return errno;
  const std::string head = FileHead(file);
  if (IsBinaryFormat(head)) return 0;
  if (!head.starts_with("#!")) return ENOEXEC;
  if (depth == kMostInterpreters) return ELOOP;
  const std::string interpreter = Interpreter(head);
  if (interpreter.empty()) return ENOEXEC;
  return ExecErrorOf(interpreter, depth + 1);
}

}  // namespace

int StartErrorOf(const std::string& file) {
  return ExecErrorOf(file, 0);
}

int DosCodeOfStartError(int err) {
  switch (err) {
    case ENOEXEC:
      return dos_error::kBadFormat;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return dos_error::kNotEnoughMemory;
    default:
      return DosCodeForErrno(err, false);
  }
}

namespace {

// The start and the wait, which SpawnAndWait traces.
ProgramEnding SpawnAndWaitUntraced(const std::string& file,
                                   const std::vector<std::string>& arguments,
                                   const BesideProgram& beside) {
  if (const int err = InjectedFault(FileOp::Spawn); err != 0) return {err, 0};
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t interrupts;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGQUIT);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &interrupts);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const IgnoredSignal ignoreInterrupt(SIGINT);
  const IgnoredSignal ignoreQuit(SIGQUIT);
  pid_t child = -1;
  const int err = posix_spawn(&child, file.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (err != 0) return {err, 0};
  int status = 0;
  // A turn beside it is short: the program's end is noticed within one.
  constexpr std::chrono::milliseconds kTurn{50};
  for (;;) {
    const pid_t ended = waitpid(child, &status, beside ? WNOHANG : 0);
    if (ended == child || (ended < 0 && errno != EINTR)) break;
    if (ended == 0) beside(kTurn);
  }
  return {0, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// Reads `from` until it ends, `most` bytes came or `deadline` passed.
void KillAndReap(pid_t child) {
  kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::string ReadUntil(int from, std::chrono::steady_clock::time_point deadline, std::size_t most,
                      const std::function<void()>& whileWaiting) {
  constexpr std::chrono::milliseconds kTurn(100);
  std::string output;
  std::array<char, 512> buffer{};
  while (output.size() < most) {
    if (whileWaiting) whileWaiting();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (whileWaiting) left = std::min(left, kTurn);
    pollfd ready{from, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if ((polled < 0 && errno == EINTR) || (polled == 0 && whileWaiting)) continue;
    if (polled <= 0) break;
    const ssize_t got = read(from, buffer.data(), std::min(buffer.size(), most - output.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return output;
}

}  // namespace

std::string ProgramOutput(const std::string& file, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds patience, std::size_t most,
                          const std::function<void()>& whileWaiting) {
  std::array<int, 2> ends{};
  if (pipe(ends.data()) != 0) return {};
  OwnedDescriptor reading(ends[0]);
  OwnedDescriptor writing(ends[1]);
  fcntl(reading.Get(), F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writing.Get(), 1);
  posix_spawn_file_actions_adddup2(&actions, writing.Get(), 2);
  posix_spawn_file_actions_addclose(&actions, writing.Get());
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int err = posix_spawn(&child, file.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  writing.Reset();  // the end of the output is the child's closing its own
  if (err != 0) return {};
  std::string output;
  try {
    output =
        ReadUntil(reading.Get(), std::chrono::steady_clock::now() + patience, most, whileWaiting);
  } catch (...) {
    KillAndReap(child);  // the caller ends: the child goes first
    throw;
  }
  // It has said what it is asked, or never will: either way it is not waited for.
  KillAndReap(child);
  if (TraceOn()) TraceLog("%s printed \"%s\"", ShellLine(arguments).c_str(), output.c_str());
  return output;
}

ProgramEnding SpawnAndWait(const std::string& file, const std::vector<std::string>& arguments,
                           const BesideProgram& beside) {
  if (!TraceOn()) return SpawnAndWaitUntraced(file, arguments, beside);
  TraceLog("running %s: %s", file.c_str(), ShellLine(arguments).c_str());
  const ProgramEnding ending = SpawnAndWaitUntraced(file, arguments, beside);
  if (ending.startError != 0) {
    TraceLog("%s did not start: %s", file.c_str(), std::strerror(ending.startError));
  } else {
    TraceLog("%s ended%s%s", file.c_str(), ending.signal != 0 ? " by signal " : "",
             ending.signal != 0 ? std::to_string(ending.signal).c_str() : "");
  }
  return ending;
}

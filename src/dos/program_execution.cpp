#include "dos/program_execution.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "dos/failure.h"
#include "dos/fault_injection.h"
#include "dos/ignored_signal.h"

extern char** environ;

ProgramKind KindOfProgram(std::string_view pathView) {
  const std::string path(pathView);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return (errno == ENOENT || errno == ENOTDIR) ? ProgramKind::Missing : ProgramKind::Native;
  std::array<char, 2> magic{};
  ssize_t got;
  do {
    got = read(fd, magic.data(), magic.size());
  } while (got < 0 && errno == EINTR);
  close(fd);
  return (got == 2 && magic[0] == 'M' && magic[1] == 'Z') ? ProgramKind::Dos : ProgramKind::Native;
}

std::string FindOnPath(std::string_view name) {
  const char* pathVariable = std::getenv("PATH");
  const std::string_view directories = pathVariable != nullptr ? pathVariable : "/usr/bin:/bin";
  std::size_t start = 0;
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
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {};
  std::array<char, 256> head{};
  ssize_t got;
  do {
    got = read(fd, head.data(), head.size());
  } while (got < 0 && errno == EINTR);
  close(fd);
  return got > 0 ? std::string(head.data(), static_cast<std::size_t>(got)) : std::string();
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

ProgramEnding SpawnAndWait(const std::string& file, const std::vector<std::string>& arguments,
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

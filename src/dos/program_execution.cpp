#include "dos/program_execution.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/failure.h"
#include "dos/fault_injection.h"
#include "dos/files.h"
#include "dos/ignored_signal.h"
#include "dos/path_parts.h"

extern char** environ;

std::string DosBoxCommand;

namespace {

// Tried in turn when no DOSBox is named: DOSBox-X is the maintained fork.
constexpr std::array<std::string_view, 2> kDefaultDosBoxes = {"dosbox", "dosbox-x"};

int DosCodeOfStartFailure(int err) {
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

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Starts `path` (no PATH search, no shell) and waits for it; the errno of a
// start that failed, else 0, and in `endingSignal` the signal that ended the
// program, if one did.
int SpawnAndWait(const std::string& path, const std::vector<std::string>& arguments,
                 int& endingSignal) {
  if (const int err = InjectedFault(FileOp::Spawn); err != 0) return err;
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
  const int err = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (err != 0) return err;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  endingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return 0;
}

ProgramStart CannotStart(int dosCode, std::string_view path, const std::string& why) {
  return {{dosCode, "cannot start " + std::string(path) + ": " + why}, {}, {}};
}

// What starting `file` would meet, as far as it can be told without starting
// it, in the errno the system would give: ENOENT for a file that is not
// there, EACCES for a directory or a file nobody may run; else 0. So a dry
// run stops where the launch would.
int StartError(const std::string& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EACCES;
  return access(file.c_str(), X_OK) == 0 ? 0 : errno;
}

// The launch of `path` failed with `err` when `program` (the launcher
// itself, or the DOSBox that runs it) was started.
ProgramRun StartFailure(const std::string& path, const std::string& program, int err) {
  const std::string why = std::strerror(err);
  return {DosCodeOfStartFailure(err),
          "cannot start " + path + ": " +
              (program == path ? why : "cannot start " + program + ": " + why)};
}

// The DOSBox file to start, or empty when it is not on PATH; a name with a
// slash is taken as it stands, and starting it tells whether it is there.
std::string FindDosBox() {
  if (DosBoxCommand.find('/') != std::string::npos) return DosBoxCommand;
  if (!DosBoxCommand.empty()) return FindOnPath(DosBoxCommand);
  for (const std::string_view name : kDefaultDosBoxes) {
    if (std::string found = FindOnPath(name); !found.empty()) return found;
  }
  return {};
}

}  // namespace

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
// DOSBox runs its -c commands as the lines of a batch file, where %NAME%
// stands for a variable and a lone % vanishes; %% is one %.
std::string BatchLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    line += c;
    if (c == '%') line += '%';
  }
  return line;
}
}  // namespace

std::vector<std::string> DosBoxArguments(std::string_view gameDirectory, std::string_view dosName,
                                         std::string_view commandTail, std::string_view dosBoxName,
                                         const IpxTunnel& tunnel, DosBoxFlavour flavour) {
  // DOSBox's command parser groups a quoted argument and has no escape, so a
  // blank in the path is fine but a double quote cannot be passed.
  if (gameDirectory.find('"') != std::string_view::npos) return {};
  const std::string command = commandTail.empty()
                                  ? std::string(dosName)
                                  : std::string(dosName) + " " + std::string(commandTail);
  const IpxSwitches network = IpxSwitchesFor(flavour, tunnel);
  std::vector<std::string> arguments = {std::string(dosBoxName)};
  arguments.insert(arguments.end(), network.options.begin(), network.options.end());
  for (const std::string& line : network.commands) {
    arguments.insert(arguments.end(), {"-c", BatchLine(line)});
  }
  arguments.insert(arguments.end(),
                   {"-c", BatchLine("mount c \"" + std::string(gameDirectory) + "\""), "-c",
                    "c:", "-c", BatchLine(command), "-c", "exit"});
  return arguments;
}

ProgramStart PrepareProgram(std::string_view pathView, ProgramKind kind,
                            std::string_view commandTail, const IpxTunnel& tunnel) {
  const std::string path(pathView);
  ProgramStart start{{}, path, {}};
  switch (kind) {
    case ProgramKind::Missing:
      return CannotStart(dos_error::kFileNotFound, path, std::strerror(ENOENT));
    case ProgramKind::Dos: {
      start.program = FindDosBox();
      if (start.program.empty()) {
        const std::string name =
            DosBoxCommand.empty() ? std::string(kDefaultDosBoxes[0]) : DosBoxCommand;
        // The network match exists only inside DOSBox: say how to name one.
        const std::string hint = tunnel.mode == IpxTunnel::Mode::Off
                                     ? ""
                                     : "; the network match needs DOSBox, name it with --dosbox";
        return CannotStart(dos_error::kBadFormat, path,
                           "it is a DOS program, and " + name + " is not on PATH to run it" + hint);
      }
      if (const int err = StartError(start.program); err != 0) {
        return {StartFailure(path, start.program, err), {}, {}};
      }
      const std::string directory = CurrentDirectory().value_or(".");
      const bool longMount = directory.size() > kClassicDosBoxLongestMount;
      // Without a network every DOSBox takes the same words, and a short
      // path mounts in every one: only otherwise is it asked what it is.
      const DosBoxFlavour flavour = tunnel.mode == IpxTunnel::Mode::Off && !longMount
                                        ? DosBoxFlavour::Classic
                                        : AskDosBoxFlavour(start.program);
      if (longMount && flavour == DosBoxFlavour::Classic) {
        return CannotStart(dos_error::kPathNotFound, path,
                           "DOSBox 0.74 cannot mount a directory whose path is longer than " +
                               std::to_string(kClassicDosBoxLongestMount) + " bytes, and " +
                               directory + " has " + std::to_string(directory.size()) +
                               "; move the game, or name another DOSBox with --dosbox");
      }
      start.arguments = DosBoxArguments(directory, BaseName(path), commandTail,
                                        BaseName(start.program), tunnel, flavour);
      if (start.arguments.empty()) {
        return CannotStart(dos_error::kPathNotFound, path,
                           "DOSBox cannot mount a directory whose path holds a double quote");
      }
      break;
    }
    case ProgramKind::Native:
      if (const int err = StartError(path); err != 0)
        return {StartFailure(path, path, err), {}, {}};
      start.arguments = SplitAtBlanks(commandTail);
      start.arguments.insert(start.arguments.begin(), path);
      break;
  }
  return start;
}

ProgramRun RunProgram(std::string_view pathView, ProgramKind kind, std::string_view commandTail,
                      const IpxTunnel& tunnel) {
  const std::string path(pathView);
  const ProgramStart start = PrepareProgram(path, kind, commandTail, tunnel);
  if (start.refusal.dosCode != 0) return start.refusal;
  int endingSignal = 0;
  const int err = SpawnAndWait(start.program, start.arguments, endingSignal);
  if (err != 0) return StartFailure(path, start.program, err);
  if (endingSignal == 0) return {};
  const char* description = strsignal(endingSignal);
  return {0,
          std::string(BaseName(start.program)) + " was killed by signal " +
              std::to_string(endingSignal) +
              (description != nullptr ? " (" + std::string(description) + ")" : ""),
          endingSignal};
}

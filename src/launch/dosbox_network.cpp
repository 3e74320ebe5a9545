#include "launch/dosbox_network.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "dos/dos_names.h"
#include "dos/path_parts.h"
#include "dos/trace_log.h"

extern char** environ;

namespace {

// What `program --version` wrote to standard output and standard error
// within `patience`; whatever came before a failure or the deadline.
std::string VersionOutput(const std::string& program, std::chrono::milliseconds patience) {
  std::array<int, 2> pipeEnds{};
  if (pipe(pipeEnds.data()) != 0) return {};
  fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::array<char*, 3> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--version"),
                               nullptr};
  pid_t child = -1;
  const int err = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  if (err == 0) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::array<char, 512> buffer{};
    // Enough to hold the version line; the rest is not waited for.
    while (output.size() < 4096) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{pipeEnds[0], POLLIN, 0};
      const int polled = poll(&ready, 1, static_cast<int>(left.count()));
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) break;
      const ssize_t got = read(pipeEnds[0], buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // It has said what it is, or never will: either way it is not waited for.
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  close(pipeEnds[0]);
  return output;
}

}  // namespace

DosBoxFlavour FlavourOfDosBox(std::string_view program, std::string_view versionText) {
  const std::string text = DosLowerCased(versionText);
  if (text.find("dosbox-staging") != std::string::npos) return DosBoxFlavour::Staging;
  if (text.find("dosbox-x") != std::string::npos ||
      DosLowerCased(BaseName(program)).starts_with("dosbox-x")) {
    return DosBoxFlavour::X;
  }
  return DosBoxFlavour::Classic;
}

DosBoxFlavour AskDosBoxFlavour(const std::string& program, std::chrono::milliseconds patience) {
  const std::string version = VersionOutput(program, patience);
  const DosBoxFlavour flavour = FlavourOfDosBox(program, version);
  TraceLog("%s --version printed \"%s\": %s", program.c_str(), version.c_str(),
           flavour == DosBoxFlavour::Staging ? "DOSBox Staging"
           : flavour == DosBoxFlavour::X     ? "DOSBox-X"
                                             : "classic DOSBox");
  return flavour;
}

IpxSwitches IpxSwitchesFor(DosBoxFlavour flavour, const IpxTunnel& tunnel) {
  if (tunnel.mode == IpxTunnel::Mode::Off) return {};
  IpxSwitches switches;
  switch (flavour) {
    case DosBoxFlavour::Classic:
      switches.commands.emplace_back("config -set \"ipx ipx=true\"");
      break;
    case DosBoxFlavour::Staging:
      switches.options = {"--set", "ipx=true"};
      break;
    case DosBoxFlavour::X:
      switches.options = {"-set", "ipx ipx=true"};
      break;
  }
  const std::string port = std::to_string(tunnel.port);
  switches.commands.push_back(tunnel.mode == IpxTunnel::Mode::StartServer
                                  ? "ipxnet startserver " + port
                                  : "ipxnet connect " + tunnel.address + " " + port);
  return switches;
}

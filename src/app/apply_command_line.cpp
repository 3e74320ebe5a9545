#include "app/apply_command_line.h"

#include <cstring>
#include <string>

#include "app/lan_commands.h"
#include "app/map_commands.h"
#include "app/start_match.h"
#include "config/last_match_file.h"
#include "dos/files.h"
#include "dos/program_execution.h"
#include "dos/shell_words.h"
#include "dos/standard_streams.h"
#include "dos/trace_log.h"
#include "launch/command_line.h"
#include "launch/dosbox_command.h"
#include "match/network_settings.h"
#include "match/version.h"
#include "net/host_port.h"
#include "net/lobby_socket.h"

namespace {

CommandLineOutcome Ended(int status) {
  return {status, {}};
}

// The trace is opened before -C moves: its file is named from where the
// program was started. "" when it is open or not asked for.
std::string StartTrace(const ParsedCommandLine& parsed) {
  const ProgramOptions& options = parsed.options;
  if (!options.log) return {};
  if (const std::string problem = OpenTraceLog(*options.log); !problem.empty()) {
    return "fstarter: cannot write the log '" + *options.log + "': " + problem + "\n";
  }
  const std::optional<std::string> here = CurrentDirectory();
  TraceLog("fstarter %s started in %s: %s", std::string(VersionText).c_str(),
           here ? here->c_str() : "(unknown)", ShellLine(parsed.words).c_str());
  return {};
}

// A DOS launcher runs in DOSBox with the game directory as drive C: a path
// DOSBox cannot be given is refused before the menu, so nothing is written
// for a match that could only fail at F10.
std::optional<int> RefuseUnmountableGameDirectory() {
  const std::string launcher(ExpandLauncherPath());
  if (KindOfProgram(launcher) != ProgramKind::Dos) return std::nullopt;
  const ProgramStart refused = CheckMountableDirectory(launcher, CurrentDirectory().value_or("."));
  if (refused.refusal.dosCode == 0) return std::nullopt;
  WriteStandardError("fstarter: " + refused.refusal.reason + "\n");
  return refused.refusal.dosCode;
}

// The starts the map commands count: --type's, none when it is not given.
std::optional<StartKind> TypeKind(const ProgramOptions& options) {
  const std::optional<std::string>& type =
      options.match[static_cast<std::size_t>(MatchSetting::Type)];
  if (!type) return std::nullopt;
  return *type == "coop" ? StartKind::Cooperative : StartKind::Deathmatch;
}

// What ends the program before anything else is done, as the status it
// ends with: a wrong command line, --help, --version, a trace or a
// directory it cannot have.
std::optional<int> EndBeforeStart(const ParsedCommandLine& parsed) {
  if (!parsed.usageError.empty()) {
    WriteStandardError(parsed.usageError);
    return kUsageStatus;
  }
  const ProgramOptions& options = parsed.options;
  if (options.help) {
    WriteStandardOutput(UsageText());
    return 0;
  }
  if (options.version) {
    WriteStandardOutput("fstarter " + std::string(VersionText) + "\n");
    return 0;
  }
  if (const std::string problem = StartTrace(parsed); !problem.empty()) {
    WriteStandardError(problem);
    return kUsageStatus;
  }
  // Each from where the one before led, as make -C and git -C go.
  for (const std::string& directory : options.directories) {
    TraceLog("changing to the directory %s", directory.c_str());
    if (const int err = ChangeDirectory(directory); err != 0) {
      WriteStandardError("fstarter: cannot change to directory '" + directory +
                         "': " + std::strerror(err) + "\n");
      return kUsageStatus;
    }
  }
  return std::nullopt;
}

// Refused before the menu: a network match set up in vain would only fail
// at F10. A launcher that is not there yet is left to F10, which reports
// it. The status to end with, or none with the DOSBox's flavour asked.
std::optional<int> CheckNetworkLaunch(LaunchOptions& launch) {
  if (launch.network.role == NetworkSettingsRecord::None) return std::nullopt;
  const std::string launcher(ExpandLauncherPath());
  if (KindOfProgram(launcher) == ProgramKind::Native) {
    WriteStandardError(
        "fstarter: --host and --join apply to the DOS launcher run through DOSBox, "
        "and " +
        launcher + " is not a DOS program\n");
    return kUsageStatus;
  }
  // Neither side waits for the other, nor tells the others to join, with
  // no DOSBox to play in or a port it cannot host on.
  const ProgramStart dosBox = FindDosBoxFor(launcher, launch.dosBoxCommand, true);
  if (dosBox.refusal.dosCode != 0) {
    WriteStandardError("fstarter: " + dosBox.refusal.reason + "\n");
    return dosBox.refusal.dosCode;
  }
  if (launch.network.role == NetworkSettingsRecord::Host && !launch.dryRun) {
    // The lobby listens on TCP at the same number, from before the menu.
    for (const std::string& problem :
         {HostPortProblem(launch.network.port), LobbyPortProblem(launch.network.port)}) {
      if (problem.empty()) continue;
      WriteStandardError(problem);
      return kUsageStatus;
    }
  }
  launch.dosBoxFlavour = AskDosBoxFlavour(dosBox.program);
  return std::nullopt;
}

}  // namespace

CommandLineOutcome ApplyCommandLine(const ParsedCommandLine& parsed) {
  if (const std::optional<int> status = EndBeforeStart(parsed)) return Ended(*status);
  const ProgramOptions& options = parsed.options;
  if (options.find) return Ended(FindHosts(options.findPort, options.findWaitSeconds));
  if (options.listMaps) return Ended(ListMaps(TypeKind(options)));
  if (options.showMap) return Ended(ShowMap(*options.showMap, options.width, TypeKind(options)));
  std::optional<RecordedMatch> recorded;
  if (options.again) {
    LastMatchLookup lookup = ReadLastMatch();
    if (!lookup.problem.empty()) WriteStandardError(lookup.problem);
    recorded = std::move(lookup.match);
  }
  StartMatchOutcome start = ResolveStartMatch(options, recorded);
  if (!start.error.empty()) {
    WriteStandardError(start.error);
    return Ended(kUsageStatus);
  }
  const MapCheck map = CheckStartMap(start.start);
  if (!map.line.empty()) WriteStandardError(map.line);
  if (map.endStatus) return Ended(*map.endStatus);
  if (const std::optional<int> refused = RefuseUnmountableGameDirectory()) return Ended(*refused);
  LaunchOptions launch = options.launch;
  launch.network = start.network;
  launch.start = std::move(start.start);
  if (const std::optional<int> status = CheckNetworkLaunch(launch)) return Ended(*status);
  if (launch.network.fromLan) {
    if (const std::optional<int> status = ChooseLanHost(launch.network)) return Ended(*status);
  }
  return {std::nullopt, launch};
}

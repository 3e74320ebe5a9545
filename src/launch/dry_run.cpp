#include "launch/dry_run.h"

#include <string>
#include <vector>

#include "config/config_rewriter.h"
#include "console/console.h"
#include "dos/failure.h"
#include "dos/shell_words.h"
#include "launch/command_line.h"
#include "launch/network_launch.h"
#include "launch/program_start.h"
#include "maps/map_check.h"
#include "match/match_values.h"
#include "match/network_settings.h"

namespace {

std::string ChangesOf(const RewritePreview& preview) {
  if (preview.changes.empty()) return preview.path + ": no change\n";
  std::string text;
  for (const ChangedLine& line : preview.changes) {
    const std::string where = preview.path + ":" + std::to_string(line.number) + ": ";
    text += where + "-" + line.before + "\n";
    text += where + "+" + line.after + "\n";
  }
  return text;
}

// "menu: players 8 (--again)" for each setting the menu started with, and
// where it came from; nothing when the command line set none of them and
// gave no --again, so a dry run without those prints what it always has.
std::string StartOf(const LaunchOptions& options) {
  const StartMatch& start = options.start;
  if (!start.set && !start.networkFromRecord && !start.again) return {};
  std::string text;
  for (std::size_t i = 0; i < kMatchSettingCount; ++i) {
    std::string value = MatchSettingText(static_cast<MatchSetting>(i), start.values);
    if (value.empty()) value = "none";
    const std::string& source = start.sources[i];
    text += "menu: " + std::string(kMatchSettingNames[i]) + " " + value + " (" +
            (source.empty() ? "start value" : source) + ")\n";
  }
  if (start.networkFromRecord) {
    const NetworkSettingsRecord& network = options.network;
    text += network.role == NetworkSettingsRecord::Host
                ? "network: host, port " + std::to_string(network.port)
                : "network: join " + JoinArgument(network.host, network.port);
    text += " (--again)\n";
  }
  return text;
}

// What a join's command leaves unsaid: DOSBox connects to the relay, on a
// port F10 may find held, and the relay to the host.
std::string JoinNotes(const IpxTunnel& tunnel, const NetworkSettingsRecord& network) {
  if (tunnel.mode != IpxTunnel::Mode::Connect) return {};
  return "join: DOSBox connects to fstarter's relay on 127.0.0.1:" + std::to_string(tunnel.port) +
         " (F10 takes the next free port if that one is held)\n"
         "join: the relay connects to the host's IPX server at " +
         network.host + ":" + std::to_string(network.port) + "\n";
}

}  // namespace

void ShowLaunch(const LaunchOptions& options) {
  // In the launch's order, so a failure is the one F10 would meet first.
  std::string text = StartOf(options) + ChangesOf(PreviewLauncherConfig());
  text += ChangesOf(PreviewGameConfig());
  const LaunchCommand command = PrepareLaunchCommand();
  const IpxTunnel tunnel = PlannedTunnel(command.LauncherKind, options.network);
  const ProgramStart start = PrepareProgram(command, options.dosBoxCommand, tunnel);
  ClearScreen();
  if (start.refusal.dosCode != 0) {
    throw ProgramEnd{start.refusal.dosCode, "fstarter: " + start.refusal.reason + "\n", text};
  }
  text += JoinNotes(tunnel, options.network);
  // The file that would be started, as the line's first word, so the line
  // runs the same program wherever it is pasted.
  std::vector<std::string> words = start.arguments;
  words.front() = start.program;
  // The warning F10 gives about the chosen map, where F10 gives it: on
  // standard error, with the launch.
  const std::string warning = ChosenMapProblem(
      command.LauncherKind == ProgramKind::Dos ? MapPathForm::Dos : MapPathForm::Native);
  throw ProgramEnd{0, warning, text + ShellLine(words) + "\n"};
}

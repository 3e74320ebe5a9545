#include "launch/launch_game.h"

#include <chrono>

#include "config/config_rewriter.h"
#include "config/last_match_file.h"
#include "console/console.h"
#include "dos/failure.h"
#include "dos/heap_arena.h"
#include "dos/standard_streams.h"
#include "launch/command_line.h"
#include "launch/network_launch.h"
#include "launch/program_start.h"
#include "maps/map_check.h"
#include "match/match_settings.h"
#include "match/match_values.h"
#include "match/version.h"
#include "net/host_advice.h"

void LaunchGame(const LaunchOptions& options, const std::function<std::string()>& lobbyLines) {
  const auto pressed = std::chrono::steady_clock::now();  // the join's patience counts from F10
  // A failure in either rewrite ends the program here, before anything else:
  // the launcher never runs on half-written configuration.
  // A stop that arrives meanwhile ends the program between the files, each
  // of them whole, and never starts the launcher.
  WriteLauncherConfig();
  CheckBreak();
  WriteGameConfig();
  CheckBreak();
  // Once both files hold the match, and before a join waits for its host:
  // a join given up on is what --again is for.
  const std::string notRecorded = RecordLastMatch(MenuMatchValues(), options.network);
  const LaunchCommand command = PrepareLaunchCommand();
  const ProgramKind launcher = command.LauncherKind;
  NetworkLaunch network(launcher, options.network);
  const ProgramStart start =
      PrepareProgram(command, options.dosBoxCommand, network.Tunnel(), options.dosBoxFlavour);
  // A join waits here for the host, on the menu's screen where ESC is read,
  // with the files already written as every F10 writes them; a host checks
  // its port. Neither when DOSBox cannot be started: that is said instead.
  const bool startable = start.refusal.dosCode == 0;
  if (startable) network.Prepare(pressed, options.noServerWords);
  ClearScreen();
  ReleaseHeap(StartupHeapMark);  // MapList is not used again

  CheckBreak();
  SuspendConsole();
  if (!notRecorded.empty()) WriteStandardError(notRecorded);
  if (startable && network.Tunnel().mode == IpxTunnel::Mode::StartServer) {
    const RouterAdviceLead lead =
        options.routerAdvice ? options.routerAdvice() : RouterAdviceLead{};
    WriteStandardOutput(lead.lines + HostNotice(LocalIpv4Addresses(), options.network.port,
                                                DefaultRouteAddress(), lead.forwarded));
  }
  if (startable && lobbyLines) WriteStandardOutput(lobbyLines());
  WarnAboutChosenMap(launcher == ProgramKind::Dos ? MapPathForm::Dos : MapPathForm::Native);
  const ProgramRun run = RunPrepared(command, start, network.Beside());
  ResumeConsole();

  WriteText(FarewellLine());
  ShowCursor();
  // A launcher that ran to its end is not judged; one that could not be
  // started at all is reported, after the terminal is given back, with its
  // DOS code, and one a signal ended as a shell reports it: 128 + the signal.
  // The relay's words (a host gone quiet) never change the status.
  const std::string told = network.Report();
  if (run.dosCode != 0) throw ProgramEnd{run.dosCode, told + "fstarter: " + run.reason + "\n"};
  if (run.signal != 0) throw ProgramEnd{128 + run.signal, told + "fstarter: " + run.reason + "\n"};
  throw ProgramEnd{0, told};
}

#include "app/run_fstarter.h"

#include <new>
#include <string>

#include "app/host_background.h"
#include "app/match_lobby.h"
#include "config/game_config_reader.h"
#include "config/settings_file.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "dos/failure.h"
#include "dos/heap_arena.h"
#include "dos/standard_streams.h"
#include "launch/dry_run.h"
#include "launch/launch_game.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "match/match_values.h"
#include "match/version.h"
#include "screens/main_menu.h"
#include "screens/main_screen.h"

namespace {

// A request for memory that the system refused, wherever it was made.
using failure_place::kOutOfMemoryPlace;

[[noreturn]] void NotInGameDirectory() {
  ClearScreen();
  WriteText(kNotInGameDirectoryMessage);
  WriteText("\r\n");
  throw ProgramEnd{0};
}

void Quit() {
  ClearScreen();
  WriteText(FarewellLine());
  ShowCursor();
  throw ProgramEnd{0};
}

// Not through the console: the screen stays as it is, the terminal is given
// back first, and the line reaches the user's own screen.
int ReportRuntimeError(const RuntimeError& failure) {
  CloseConsole(false);
  WriteStandardOutput(RuntimeErrorLine(failure.code, failure.place));
  WriteStandardError("fstarter: " + failure.words + "\n");
  return failure.code;
}

}  // namespace

void StartUp(const LaunchOptions& options) {
  InitConsole();
  if (SettingsFileExists()) {
    LoadSettingsFile();
  } else {
    MatchSettings.MapPath.clear();
    if (!options.dryRun) CreateSettingsFile();
  }
  SetStartValues();
  // Applied after the start values, so that the values asked for take their place; the other way
  // round they would be lost.
  if (options.start.set) SetMenuMatchValues(options.start.values);
  SetBackColor(pc_colour::kBlack);
  ClearScreen();
  if (!GameConfigPresent()) NotInGameDirectory();
  ReadGameConfig();
  // The mark is taken before the map list is built, so releasing the heap to it gives back the
  // list and keeps what was allocated earlier.
  StartupHeapMark = MarkHeap();
  BuildMapList();
  HideCursor();
  DrawMainScreen();
  DrawValues(NetworkRoleLine(options.network));
}

int RunFstarter(const LaunchOptions& given) {
  // From start-up until DOSBox ends: the launch ends by throwing.
  HostBackground host(given);
  const LaunchOptions options = host.WithAdvice(given);
  // The lobby, as long too; its report is said after the terminal is given back.
  MatchLobby lobby;
  try {
    StartUp(options);
    // The port was found free before the menu; one taken since is said as
    // the launcher starts, and the match goes on without its lobby.
    std::string lobbyProblem;
    if (!options.dryRun) lobbyProblem = lobby.Start(options.network);
    // A host's head says what the router made of its port, as it learns it.
    const bool hosting = options.network.role == NetworkSettingsRecord::Host && !options.dryRun;
    auto role = [&] { return hosting ? host.RoleLine() : NetworkRoleLine(options.network); };
    DrawValues(lobby.Heading(role()));
    MainMenuLoop(MenuLobbyView{[&] { return lobby.Heading(role()); },
                               [&] { return lobby.SettingsFromHost(); }});
    if (MatchSettings.LastKey == key_code::kEscape) Quit();
    if (options.dryRun) ShowLaunch(options);
    lobby.WaitForMap();
    lobby.BeginWaitingLine();
    LaunchOptions launch = options;
    launch.noServerWords = [&] { return lobby.ServerFullLine(); };
    LaunchGame(launch, [&] {
      lobby.EndWaitingLine();
      return lobbyProblem + lobby.LaunchLines();
    });
  } catch (const ProgramEnd& end) {
    CloseConsole(true);
    if (!end.standardOutputText.empty()) WriteStandardOutput(end.standardOutputText);
    if (!end.standardErrorLine.empty()) WriteStandardError(end.standardErrorLine);
    if (const std::string report = lobby.Report(); !report.empty()) WriteStandardError(report);
    return end.status;
  } catch (const RuntimeError& failure) {
    return ReportRuntimeError(failure);
  } catch (const std::bad_alloc&) {
    return ReportRuntimeError({dos_error::kHeapOverflow, kOutOfMemoryPlace, "out of memory"});
  } catch (const std::exception& unexpected) {
    // Nothing should get here; if it does, the terminal still comes back.
    CloseConsole(false);
    WriteStandardError(std::string("fstarter: unexpected failure: ") + unexpected.what() + "\n");
    return 1;
  }
  return 0;
}

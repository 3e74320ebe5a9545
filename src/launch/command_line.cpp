#include "launch/command_line.h"

#include <array>
#include <string>
#include <string_view>

#include "dos/files.h"
#include "match/map_path.h"
#include "match/match_settings.h"

namespace {

// The launcher's name as the program asks for it; on disk it may stand in
// any letter case.
constexpr std::string_view kLauncherName = "COMMIT.EXE";

// The switches that items 5..12 add when their value is 1, in their order.
constexpr std::array<std::string_view, 8> kSwitchOfItem = {
    " /m",  " /t0", " /t1", " /t2",  // monsters off; respawn Monsters, Items, Inventory
    " /tx", " /c0", " /c1", " /c2",  // respawn All; Standard DM, Co-Operative, Old DukeMatch
};

std::string Number(int item) {
  return std::to_string(MatchSettings.OptionValue[item]);
}

}  // namespace

BoundedText<255> BuildCommandLine(ProgramKind launcher) {
  const bool userMap = !MatchSettings.SelectedMap.empty();
  BoundedText<255> line(userMap ? std::string("/v1 /l8")
                                : "/v" + Number(kEpisodeItem) + " /l" + Number(kLevelItem));
  line = line.str() + " /s" + Number(kSkillItem);
  for (int item = kMonstersItem; item <= kOldDukeMatchItem; ++item) {
    if (MatchSettings.OptionValue[item] == 1) {
      line = line.str() + std::string(kSwitchOfItem[item - kMonstersItem]);
    }
  }
  if (userMap) {
    line = line.str() +
           UserMapSwitch(launcher == ProgramKind::Dos ? MapPathForm::Dos : MapPathForm::Native);
  }
  return line;
}

BoundedText<255> ExpandLauncherPath() {
  const std::string name = ResolveDosName(kLauncherName);
  if (auto directory = CurrentDirectory()) {
    std::string path = std::move(*directory);
    if (path.back() != '/') path += '/';
    path += name;
    if (path.size() <= BoundedText<255>::kCapacity) return BoundedText<255>(path);
  }
  return BoundedText<255>("./" + name);
}

LaunchCommand PrepareLaunchCommand() {
  LaunchCommand command;
  command.LauncherPath = ExpandLauncherPath();
  command.LauncherKind = KindOfProgram(command.LauncherPath);
  command.CommandLine = BuildCommandLine(command.LauncherKind);
  return command;
}

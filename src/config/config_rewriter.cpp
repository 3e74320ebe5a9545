#include "config/config_rewriter.h"

#include <array>
#include <string>

#include "config/game_config_reader.h"
#include "config/safe_rewrite.h"
#include "dos/failure_places.h"
#include "match/match_settings.h"

namespace {

constexpr ConfigFileNames kLauncherConfig{kLauncherConfigName, kLauncherConfigTempName,
                                          failure_place::kLauncherConfigBase};
constexpr ConfigFileNames kGameConfig{kGameConfigName, kGameConfigTempName,
                                      failure_place::kGameConfigBase};

std::string PlayerCount() {
  return std::to_string(MatchSettings.OptionValue[kPlayersItem]);
}

std::string Quoted(std::string_view value) {
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted.push_back('"');
  quoted.append(value);
  quoted.push_back('"');
  return quoted;
}

}  // namespace

void WriteLauncherConfig() {
  const std::array<LineReplacement, 3> replacements = {{
      {"VECTOR", "VECTOR = ~"},
      {"COMMTYPE", "COMMTYPE = 3"},
      {"NUMPLAYERS", "NUMPLAYERS = " + PlayerCount()},
  }};
  // duke3d.cfg is rewritten right after: its refusals come now, so that
  // neither file is touched when either is refused.
  CheckRewritable(kLauncherConfig);
  CheckRewritable(kGameConfig);
  RewriteConfigFile(kLauncherConfig, replacements);
}

void WriteGameConfig() {
  std::array<LineReplacement, 2 + kMacroCount> replacements = {{
      {"NumberPlayers = ", "NumberPlayers = " + PlayerCount()},
      {"PlayerName", "PlayerName = " + Quoted(MatchSettings.PlayerName)},
  }};
  // Only the one character after the "#" is the digit: "CommbatMacro#12"
  // is the line of digit 1.
  for (int digit = 0; digit < kMacroCount; ++digit) {
    const std::string key = "CommbatMacro#" + std::to_string(digit);
    const auto entry = static_cast<std::size_t>(digit + 1);
    replacements[entry + 1] = {key, key + " = " + Quoted(MatchSettings.CombatMacro[entry])};
  }
  RewriteConfigFile(kGameConfig, replacements);
}

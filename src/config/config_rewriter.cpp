#include "config/config_rewriter.h"

#include <string>
#include <vector>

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

// The lines each file gets. The writes and their previews take them from
// here, so a dry run shows exactly what F10 writes.
std::vector<LineReplacement> LauncherConfigLines() {
  return {
      {"VECTOR", "VECTOR = ~"},
      {"COMMTYPE", "COMMTYPE = 3"},
      {"NUMPLAYERS", "NUMPLAYERS = " + PlayerCount()},
  };
}

std::vector<LineReplacement> GameConfigLines() {
  std::vector<LineReplacement> replacements = {
      {"NumberPlayers = ", "NumberPlayers = " + PlayerCount()},
      {"PlayerName", "PlayerName = " + Quoted(MatchSettings.PlayerName)},
  };
  // Only the one character after the "#" is the digit: "CommbatMacro#12"
  // is the line of digit 1.
  for (int digit = 0; digit < kMacroCount; ++digit) {
    const std::string key = "CommbatMacro#" + std::to_string(digit);
    const auto entry = static_cast<std::size_t>(digit + 1);
    replacements.push_back({key, key + " = " + Quoted(MatchSettings.CombatMacro[entry])});
  }
  return replacements;
}

// duke3d.cfg is rewritten right after commit.dat: its refusals come first,
// so that neither file is touched when either is refused.
void CheckBothRewritable() {
  CheckRewritable(kLauncherConfig);
  CheckRewritable(kGameConfig);
}

}  // namespace

void WriteLauncherConfig() {
  CheckBothRewritable();
  RewriteConfigFile(kLauncherConfig, LauncherConfigLines());
}

void WriteGameConfig() {
  RewriteConfigFile(kGameConfig, GameConfigLines());
}

RewritePreview PreviewLauncherConfig() {
  CheckBothRewritable();
  return PreviewRewrite(kLauncherConfig, LauncherConfigLines());
}

RewritePreview PreviewGameConfig() {
  return PreviewRewrite(kGameConfig, GameConfigLines());
}

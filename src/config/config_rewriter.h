// Writing the chosen match into the two configuration files before the
// launch: the launcher's commit.dat (vector, communication type, number of
// players) and the game's duke3d.cfg (number of players, player name, the
// ten combat macros). Lines are only replaced, never added; every other line
// is carried over unchanged. Each operation either returns with its file
// rewritten or raises the runtime error of the failed step with the file as
// it was (config/safe_rewrite.h). The launcher's file is rewritten first;
// before it, both files are checked for what refuses a rewrite (a left-over
// temporary file, a read-only file), so a refusal of either leaves both as
// they were.
#pragma once

#include <string_view>

#include "config/safe_rewrite.h"

inline constexpr std::string_view kLauncherConfigName = "commit.dat";
inline constexpr std::string_view kLauncherConfigTempName = "commit.in";
inline constexpr std::string_view kGameConfigTempName = "duke3d.in";

// Checks both files, then rewrites commit.dat with the player count of
// OptionValue entry 1.
void WriteLauncherConfig();

// Rewrites duke3d.cfg with the player count, PlayerName and CombatMacro.
void WriteGameConfig();

// What the two operations above would change, with the same checks and
// failures, for a dry run; nothing is written.
RewritePreview PreviewLauncherConfig();
RewritePreview PreviewGameConfig();

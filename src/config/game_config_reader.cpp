/*
 * Tests for the game's configuration file and reads it line by line, putting the player's name and
 * the combat macros into the shared MatchSettings.
 */
#include "config/game_config_reader.h"

#include "config/config_lines.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "dos/trace_log.h"
#include "match/match_settings.h"

namespace {
using failure_place::kCloseGameConfig;
using failure_place::kOpenGameConfig;
using failure_place::kReadGameConfig;

void TakeValues(std::string_view line) {
  if (LineBeginsWith(line, "PlayerName")) MatchSettings.PlayerName = QuotedValue(line);
  // The key is 13 characters long, so the digit is at index 13 and the line needs at least 14.
  // Digit 0 fills entry 1 and digit 9 entry 10. A later line for the same digit replaces the
  // earlier value.
  if (LineBeginsWith(line, "CommbatMacro#") && line.size() >= 14) {
    const char digit = line[13];
    if (digit >= '0' && digit <= '9') {
      MatchSettings.CombatMacro[static_cast<std::size_t>(digit - '0') + 1] = QuotedValue(line);
    }
  }
}
}  // namespace

bool GameConfigPresent() {
  const auto name = FindEntryIgnoringCase(kGameConfigName);
  if (!name) return false;
  const EntryKind kind = KindOfEntry(*name);
  return kind != EntryKind::Directory && kind != EntryKind::Missing;
}

void ReadGameConfig() {
  DosFile file = OpenForReading(kGameConfigName, kOpenGameConfig);
  TextFileReader reader(file, kReadGameConfig);
  // A line is taken before the end is tested; an empty one matches neither key.
  do {
    TakeValues(reader.ReadLine(kLineCapacity));
  } while (!reader.AtEnd());
  CloseFile(file, kCloseGameConfig);
  TraceLog("%s: the player's name is \"%s\"", file.name.c_str(),
           MatchSettings.PlayerName.str().c_str());
}

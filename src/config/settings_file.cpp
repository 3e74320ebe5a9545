/*
 * Looks for, reads and creates the settings file by a relative name. Loading scans the lines for
 * the one key it knows and stores the quoted value in the shared MatchSettings, skipping other
 * lines. Creation fills a temporary file first, which then takes the final name.
 */
#include "config/settings_file.h"

#include <string>

#include "config/config_lines.h"
#include "dos/durable_replace.h"
#include "dos/files.h"
#include "dos/text_file.h"
#include "dos/trace_log.h"
#include "match/map_path.h"
#include "match/match_settings.h"
#include "match/version.h"

namespace {
using failure_place::kCloseCreatedSettings;
using failure_place::kCloseSettings;
using failure_place::kCreateSettings;
using failure_place::kOpenSettings;
using failure_place::kReadSettings;
using failure_place::kReplaceSettings;
using failure_place::kWriteSettings;

// The key is the text before the first blank, upper-cased; a line without a
// blank, or beginning with one, has an empty key.
std::string KeyOf(std::string_view line) {
  // With a blank, `MapPath = "X"` yields MAPPATH; `MapPath="X"` has none, so its key is empty and
  // the line sets nothing.
  const auto blank = line.find(' ');
  if (blank == std::string_view::npos) return {};
  return DosUpperCased(line.substr(0, blank));
}
}  // namespace

bool SettingsFileExists() {
  return FindEntryIgnoringCase(kSettingsFileName).has_value();
}

void LoadSettingsFile() {
  DosFile file = OpenForReading(kSettingsFileName, kOpenSettings);
  TextFileReader reader(file, kReadSettings);
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine(kLineCapacity);
    // A later matching line overwrites an earlier one; without a match MapPath keeps the value it
    // had.
    if (KeyOf(line) == "MAPPATH") MatchSettings.MapPath = MapPathFromSetting(QuotedValue(line));
  }
  CloseFile(file, kCloseSettings);
  TraceLog("%s: the map path is \"%s\"", file.name.c_str(), MatchSettings.MapPath.str().c_str());
}

void CreateSettingsFile() {
  const std::string contents = "# FragStarter v" + std::string(VersionText) +
                               " configuration file\r\n"
                               "MapPath = \"\"\r\n";
  const std::string tempName(kSettingsTempName);
  // Clears a left-over first, since exclusive creation fails on a name that already exists.
  RemoveQuietly(tempName);
  DosFile file = CreateExclusive(tempName, kCreateSettings, 0666);
  ReplaceDurably(file, std::string(kSettingsFileName), {},
                 {kWriteSettings, kCloseCreatedSettings, kReplaceSettings, kReplaceSettings},
                 [&] { WriteBytes(file, contents, kWriteSettings); });
}

// The program's own settings file FSTARTER.INF: one setting, MapPath, the
// directory prefix of the user maps. Read at start-up when it exists,
// created with an empty setting when it does not; never changed otherwise.
#pragma once

#include <string_view>

inline constexpr std::string_view kSettingsFileName = "FSTARTER.INF";
// Its name while it is written: DOS's usual mark of a temporary file.
inline constexpr std::string_view kSettingsTempName = "FSTARTER.$$$";

// True when the current directory holds an entry of that name, of any kind.
bool SettingsFileExists();

// Sets MapPath from the file, by MapPathFromSetting's rule (match/map_path.h).
void LoadSettingsFile();

// Writes the 54-byte file: the header line and an empty MapPath line. It is
// written whole under the temporary name and renamed into place, so a failure
// (a full disk) leaves no FSTARTER.INF at all, never an empty or short one
// that later runs would take. A left-over temporary file holds nothing but
// these same bytes, so it is replaced.
void CreateSettingsFile();

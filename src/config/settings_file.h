// The program's own settings file FSTARTER.INF: one setting, MapPath, the
// directory prefix of the user maps. Read at start-up when it exists,
// created with an empty setting when it does not; never changed otherwise.
#pragma once

#include <string_view>

inline constexpr std::string_view kSettingsFileName = "FSTARTER.INF";

// True when the current directory holds an entry of that name, of any kind.
bool SettingsFileExists();

// Sets MapPath from the file; a value without "/" gets one appended.
void LoadSettingsFile();

// Writes the 54-byte file: the header line and an empty MapPath line.
void CreateSettingsFile();

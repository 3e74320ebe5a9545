// The lobby's settings and the menu's: what the host's menu shows now, as
// the lobby sends it, and the host's settings put into a joiner's menu. The
// player's own name and macros are never part of it.
#pragma once

#include <string>
#include <string_view>

#include "net/lobby_protocol.h"

// A name as the lobby carries it: printable ASCII, every other byte (a
// CP437 letter from the settings file) a '?'.
std::string LobbyName(std::string_view name);

// The settings of MatchSettings (the map's name, not its size or digest).
LobbySettings SettingsOfMenu();

// Puts `settings` into MatchSettings' match items, the map as `mapName`
// (the name the joiner's catalogue has it by; "" for none); true when the
// menu changed. The current item, the name and the macros stay.
bool PutSettingsInMenu(const LobbySettings& settings, std::string_view mapName);

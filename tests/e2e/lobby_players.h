// What the lobby's end-to-end tests share: the menu's match values as a
// player's screen shows them, and a host's DOSBox that lingers until every
// joiner's run has ended.
#pragma once

#include <string>
#include <vector>

#include "network_players.h"

namespace e2e {

// The first `columns` characters of a row in UTF-8.
inline std::string FirstColumns(const std::string& row, int columns) {
  std::size_t at = 0;
  for (int column = 0; column < columns && at < row.size(); ++column) {
    ++at;
    while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80) ++at;
  }
  return row.substr(0, at);
}

// The menu's rows of match values (2 to 23), its frame's columns (1 to 62),
// but the player's own name (row 21).
inline std::string MenuOf(const TmuxTerminal& run) {
  std::string menu;
  for (int row = 2; row <= 23; ++row) {
    if (row != 21) menu += FirstColumns(run.Row(row), 62) + "\n";
  }
  return menu;
}

// The host's DOSBox, given as --dosbox: the real one, kept running (its
// server with it) until every joiner's run has ended, as a match would keep
// it; only the last "-c exit" is left out.
inline std::string LingeringDosBox(const std::vector<std::string>& joinerDirectories) {
  std::string waits;
  for (const std::string& directory : joinerDirectories) {
    waits += "for ((i = 0; i < 4000; ++i)); do\n  [ -e " + Quoted(directory + "/status.txt") +
             " ] && break\n  sleep 0.01\ndone\n";
  }
  return "#!/bin/bash\n"
         "[ \"$1\" = --version ] && exec dosbox --version\n"
         "[ \"${*: -2}\" = \"-c exit\" ] && set -- \"${@:1:$#-2}\"\n"
         "dosbox \"$@\" &\n" +
         waits + "kill -KILL $!\nwait $!\nexit 0\n";
}

}  // namespace e2e

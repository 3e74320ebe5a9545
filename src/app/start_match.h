// The match the menu starts with when the command line sets it: under
// --again the record's, then each match option in menu order, as the menu's
// keys would set them; the network from the record unless the command line
// gives its own. Without either, the menu's start values, as ever.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"
#include "launch/launch_options.h"
#include "match/match_record.h"

struct StartMatchOutcome {
  StartMatch start;
  NetworkSettingsRecord network;  // what F10 launches with
  std::string error;              // the one line of a level its episode has not, or ""
};

// From the options' texts (checked already by ParseCommandLine) and, for
// --again, the directory's recorded match (none: the start values). An
// episode option starts its episode at level 1; a level option beyond its
// episode's last is refused, whichever of the record and the options
// chose that episode.
StartMatchOutcome ResolveStartMatch(const ProgramOptions& options,
                                    const std::optional<RecordedMatch>& recorded);

// The map of `start`, given in the catalogue's own name: from --map a map
// the catalogue has not is refused (the line, with the status to end with);
// from the record one that is gone is dropped with a warning on standard
// error. A catalogue that cannot be read ends as --list-maps does.
struct MapCheck {
  std::optional<int> endStatus;
  std::string line;
};
MapCheck CheckStartMap(StartMatch& start);

// The launch: rewrites the configuration files, runs the game's multiplayer
// launcher in the game directory and ends the program. It never returns to
// the menu. A failed rewrite ends the program with its runtime error before
// anything else happens; a launcher that ran ends it with status 0, whatever
// the launcher's own exit code, unless a signal ended the launcher or its
// DOSBox (DOSBox aborting, a kill): then with 128 + the signal and a line
// naming it. One that could not be started at all ends it, after the
// farewell line, with the DOS code of the failure and a line for
// standard error saying what could not be started and why. With a network
// role (LaunchOptions::network) a DOS launcher's DOSBox hosts or joins the IPX
// network: a join first waits for the host, which may end the program with
// status 2 after the rewrites; a host prints how to join before DOSBox runs.
// After the rewrites the match is recorded for --again
// (config/last_match_file.h); a record that cannot be written is a line on
// standard error once the terminal is given back, and the launch goes on.
#pragma once

#include <functional>
#include <string>

#include "launch/launch_options.h"

// `lobbyLines`, when given, is asked once the network is ready (a join's
// host answered) and its text said on standard output before the launcher
// starts: a lobby's word on who is in and where the settings came from.
[[noreturn]] void LaunchGame(const LaunchOptions& options,
                             const std::function<std::string()>& lobbyLines = {});

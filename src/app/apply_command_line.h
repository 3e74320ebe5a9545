// What the command line does before the terminal is opened: the answers
// that end the program there, the directory to run in, the map commands,
// and the launch's options handed on to the menu.
#pragma once

#include <optional>

#include "app/options.h"
#include "launch/launch_options.h"

// The exit status of a command line that cannot be followed, as GNU tools
// give it.
inline constexpr int kUsageStatus = 2;

// Where the command line leaves the program: ended with a status, or on its
// way to the menu with what F10 launches with.
struct CommandLineOutcome {
  std::optional<int> endStatus;
  LaunchOptions launch;
};

// Does what needs no terminal: reports a wrong command line, prints the
// usage or the version, changes to each directory in turn, runs --list-maps
// and --show-map, finds the match the menu starts with (app/start_match.h:
// --again's record, a match option, a --map the catalogue has not), and with
// a network option refuses a launcher there that is not a DOS program, a
// DOSBox that cannot be started (with its DOS code) and, hosting, a UDP port
// this machine cannot bind (status 2); otherwise hands on the launch's
// options, with the DOSBox's flavour asked.
CommandLineOutcome ApplyCommandLine(const ParsedCommandLine& parsed);

// The command line, read before the terminal or the directory is touched.
//
// Every option is one row of the table in options.cpp: getopt_long's table,
// its short-option letters and the usage text are all made from it, so an
// option of a later feature is one more row and one more field here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "launch/launch_options.h"

// The exit status of a command line that cannot be followed, as GNU tools
// give it.
inline constexpr int kUsageStatus = 2;

struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool dryRun = false;
  std::vector<std::string> directories;  // -C, --directory, in their order
  std::optional<std::string> dosbox;     // --dosbox
  bool host = false;                     // --host
  std::optional<std::string> join;       // --join
  std::optional<std::string> port;       // --port
  bool listMaps = false;                 // --list-maps
  std::optional<std::string> showMap;    // --show-map
  std::optional<std::string> width;      // --width, for --show-map
};

// What the command line asks for, or, when `usageError` is not empty, what
// a wrong one gets on standard error: for a word getopt_long refuses, what
// is wrong and "Try 'fstarter --help'."; for an option given where it does
// nothing (the rules of the option table: --width without --show-map, a
// menu option with a map command, ...), the one line that says so.
struct ParsedCommandLine {
  ProgramOptions options;
  std::string usageError;
};

ParsedCommandLine ParseCommandLine(int argc, char* argv[]);

// What --help prints.
std::string UsageText();

// Where the command line leaves the program: ended with a status, or on its
// way to the menu with what F10 launches with.
struct CommandLineOutcome {
  std::optional<int> endStatus;
  LaunchOptions launch;
};

// Does what needs no terminal: reports a wrong command line, prints the
// usage or the version, reads the network options and the width, changes to
// each directory in turn, runs --list-maps and --show-map, takes the DOSBox
// command and the dry run for the launch (the option wins over
// FSTARTER_DOSBOX), and with a network option refuses a launcher there that
// is not a DOS program.
CommandLineOutcome ApplyCommandLine(const ParsedCommandLine& parsed);

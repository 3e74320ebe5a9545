// The command line, read before the terminal or the directory is touched.
//
// Every option is one row of the table in options.cpp: getopt_long's table,
// its short-option letters and the usage text are all made from it, so an
// option of a later feature is one more row and one more field here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "launch/launch_options.h"
#include "match/match_values.h"
#include "match/network_settings.h"

// What the command line asks for, its texts read: the numbers, the host and
// the port checked, the DOSBox command taken from the environment when the
// option does not name one.
struct ProgramOptions {
  bool help = false;
  bool version = false;
  std::vector<std::string> directories;  // -C, --directory, in their order
  bool listMaps = false;                 // --list-maps
  std::optional<std::string> showMap;    // --show-map
  std::optional<int> width;              // --width, for --show-map
  LaunchOptions launch;                  // --dry-run, --dosbox, --host, --join, --port
  // The match options' texts, in menu order (kMatchSettingNames), each
  // checked by its option's rule; the level against its episode, and the
  // map against the catalogue, once the record and the directory are known.
  std::array<std::optional<std::string>, kMatchSettingCount> match;
  bool again = false;  // --again
  bool find = false;   // --find, with --port's number and --wait's seconds
  int findPort = kDefaultIpxPort;
  int findWaitSeconds = 1;
};

// What the command line asks for, or, when `usageError` is not empty, what
// a wrong one gets on standard error: for a word getopt_long refuses, what
// is wrong and "Try 'fstarter --help'."; for an option given where it does
// nothing (the rules of the option table: --width without --show-map, a
// menu option with a map command, ...), and for a text that is not what its
// option takes (a width, a port, a host: ReadNetworkOptions; a match
// option's: CheckMatchText), the one line
// that says so. With --help or --version, only a word getopt_long refuses
// is wrong: they answer whatever else is given.
struct ParsedCommandLine {
  ProgramOptions options;
  std::string usageError;
};

// Reads the command line and nothing else: `dosBoxFromEnvironment` is
// FSTARTER_DOSBOX's value, or null when it is not set.
ParsedCommandLine ParseCommandLine(int argc, char* argv[], const char* dosBoxFromEnvironment);

// An option as the shell completions are made from it (tools/, at build
// time), so that they offer exactly the options the program reads.
struct OptionDescription {
  const char* name;      // the long form, after "--"
  char letter;           // the short form, or 0 for none
  const char* argument;  // the argument's name in the usage ("DIR"), or nullptr for none
  const char* help;      // its line of the usage
  const char* words;     // the words the argument is one of, separated by blanks, or ""
};

// Every option, in the table's order.
std::vector<OptionDescription> OptionTable();

// What --help prints.
std::string UsageText();

// The command line, read before the terminal or the directory is touched.
//
// Every option is one row of the table in option_table.h and its action
// beside it in options.cpp: getopt_long's table, its short-option letters,
// the usage text and the shell completions are all made from the table, so
// an option of a later feature is one more row, one more action and one more
// field here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/option_table.h"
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
  // The trace's file (dos/trace_log.h): --log's, else FSTARTER_LOG's; none
  // when neither names one.
  std::optional<std::string> log;
  // --port and --wait as written: with --again and no role on the line,
  // they change the recorded match's, read by the rules of its role.
  std::optional<std::string> againPort;
  std::optional<std::string> againWait;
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
  std::vector<std::string> words;  // the command line after the program's name, for the trace
};

// Reads the command line and nothing else: `dosBoxFromEnvironment` is
// FSTARTER_DOSBOX's value, `logFromEnvironment` FSTARTER_LOG's, each null
// when it is not set.
ParsedCommandLine ParseCommandLine(int argc, char* argv[], const char* dosBoxFromEnvironment,
                                   const char* logFromEnvironment = nullptr);

// What --help prints.
std::string UsageText();

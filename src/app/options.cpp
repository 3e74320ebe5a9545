#include "app/options.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/map_commands.h"
#include "dos/program_execution.h"
#include "dos/standard_streams.h"
#include "launch/command_line.h"
#include "match/network_settings.h"
#include "match/option_number.h"
#include "match/version.h"

namespace {

struct OptionRow {
  const char* name;      // the long form, after "--"
  char letter;           // the short form, or 0 for none
  const char* argument;  // the argument's name in the usage ("DIR"), or nullptr for none
  const char* missing;   // what a missing argument is called ("a directory")
  const char* help;      // one line of the usage
  void (*take)(ProgramOptions& options, const char* argument);
  // The options (long names, separated by blanks) this one does something
  // only with, one of them at least, and those it does nothing with. An
  // option given where it would do nothing is refused rather than dropped
  // unseen: the user meant something by it.
  const char* needs = "";
  const char* excludes = "";
};

// What the map commands make of the menu's options: nothing.
constexpr const char* kMenuOnly = "list-maps show-map";

// --help and --version have no rules: they answer whatever else is given.
constexpr std::array kOptions = {
    OptionRow{"help", 'h', nullptr, nullptr, "show this help and exit",
              [](ProgramOptions& options, const char*) { options.help = true; }},
    OptionRow{"version", 'V', nullptr, nullptr, "show the version and exit",
              [](ProgramOptions& options, const char*) { options.version = true; }},
    OptionRow{
        "directory", 'C', "DIR", "a directory", "run in the game directory DIR",
        [](ProgramOptions& options, const char* dir) { options.directories.emplace_back(dir); }},
    OptionRow{"dosbox", 0, "COMMAND", "a command",
              "run a DOS launcher with COMMAND (default: dosbox, then dosbox-x)",
              [](ProgramOptions& options, const char* command) { options.dosbox = command; }, "",
              kMenuOnly},
    OptionRow{"dry-run", 0, nullptr, nullptr,
              "F10 prints the changes and the command, and makes neither",
              [](ProgramOptions& options, const char*) { options.dryRun = true; }, "", kMenuOnly},
    OptionRow{"host", 0, nullptr, nullptr, "F10 hosts a network match in DOSBox",
              [](ProgramOptions& options, const char*) { options.host = true; }, "", kMenuOnly},
    OptionRow{"join", 0, "HOST[:PORT]", "a host", "F10 joins the network match HOST hosts",
              [](ProgramOptions& options, const char* host) { options.join = host; }, "",
              kMenuOnly},
    OptionRow{"port", 0, "N", "a port number",
              "the network match's UDP port, 1024-65535 (default 21213)",
              [](ProgramOptions& options, const char* port) { options.port = port; }, "host join"},
    OptionRow{"list-maps", 0, nullptr, nullptr,
              "list the user maps with what the game makes of each, and exit",
              [](ProgramOptions& options, const char*) { options.listMaps = true; }, "",
              "show-map"},
    OptionRow{"show-map", 0, "NAME", "a map name", "draw the user map NAME and its facts, and exit",
              [](ProgramOptions& options, const char* name) { options.showMap = name; }},
    OptionRow{
        "width", 0, "N", "a number", "--show-map draws N columns wide (default: the terminal's)",
        [](ProgramOptions& options, const char* columns) { options.width = columns; }, "show-map"},
};

// getopt_long's value for the row: its letter, or a number past every
// character for a row without one.
int ValueOf(std::size_t row) {
  return kOptions[row].letter != 0 ? kOptions[row].letter : 256 + static_cast<int>(row);
}

const OptionRow* RowOfValue(int value) {
  for (std::size_t row = 0; row < kOptions.size(); ++row) {
    if (ValueOf(row) == value) return &kOptions[row];
  }
  return nullptr;
}

std::string UsageError(const std::string& what) {
  return "fstarter: " + what + "\nTry 'fstarter --help'.\n";
}

// The option as the user wrote it: "--name" (also for an abbreviation of
// it) or "-x".
std::string Written(const OptionRow& row, std::string_view word) {
  if (word.starts_with("--")) return "--" + std::string(row.name);
  return "-" + std::string(1, row.letter);
}

// getopt_long's '?': a letter it does not know (optopt, while `word` may
// still be an earlier word), or in the long form, the word itself: a name it
// does not know, an abbreviation of more than one, or an argument given to an
// option that takes none. The option is named as in its other messages, by
// its full name, however far the user shortened it.
std::string UnknownOption(std::string_view word, int letter) {
  if (letter != 0 && RowOfValue(letter) == nullptr) {
    return UsageError("unknown option '-" + std::string(1, static_cast<char>(letter)) + "'");
  }
  const std::size_t equals = word.find('=');
  const std::string_view name = word.substr(2, equals - 2);
  std::vector<const OptionRow*> meant;
  for (const OptionRow& row : kOptions) {
    const std::string_view rowName = row.name;
    if (rowName == name) {
      meant = {&row};
      break;
    }
    if (rowName.starts_with(name)) meant.push_back(&row);
  }
  if (meant.size() > 1 && !name.empty()) {
    return UsageError("option '--" + std::string(name) + "' is ambiguous");
  }
  if (meant.size() == 1 && equals != std::string_view::npos) {
    return UsageError("option '--" + std::string(meant.front()->name) + "' takes no argument");
  }
  return UsageError("unknown option '--" + std::string(name) + "'");
}

using GivenRows = std::array<bool, kOptions.size()>;

bool IsGiven(const GivenRows& given, std::string_view name) {
  for (std::size_t row = 0; row < kOptions.size(); ++row) {
    if (kOptions[row].name == name) return given[row];
  }
  return false;
}

// The long names of a rule, in its order.
std::vector<std::string_view> NamesOf(std::string_view names) {
  std::vector<std::string_view> list;
  for (std::size_t start = 0; start < names.size();) {
    const std::size_t blank = std::min(names.find(' ', start), names.size());
    if (blank > start) list.push_back(names.substr(start, blank - start));
    start = blank + 1;
  }
  return list;
}

// The one line for the first option, in the table's order, given where its
// rules say it does nothing; empty when every one given does something.
std::string BrokenRule(const GivenRows& given) {
  for (std::size_t row = 0; row < kOptions.size(); ++row) {
    if (!given[row]) continue;
    const std::string option = "--" + std::string(kOptions[row].name);
    const std::vector<std::string_view> needs = NamesOf(kOptions[row].needs);
    if (!needs.empty() && std::none_of(needs.begin(), needs.end(), [&](std::string_view name) {
          return IsGiven(given, name);
        })) {
      std::string others;
      for (const std::string_view name : needs) {
        others += (others.empty() ? "--" : " or --") + std::string(name);
      }
      return "fstarter: " + option + " goes with " + others + "\n";
    }
    for (const std::string_view name : NamesOf(kOptions[row].excludes)) {
      if (IsGiven(given, name)) {
        return "fstarter: " + option + " and --" + std::string(name) + " cannot be used together\n";
      }
    }
  }
  return {};
}

CommandLineOutcome Ended(int status) {
  return {status, {}};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char* argv[]) {
  std::vector<option> longOptions;
  // ':' first: a missing argument is told apart from an unknown option.
  std::string letters = ":";
  for (std::size_t row = 0; row < kOptions.size(); ++row) {
    const OptionRow& entry = kOptions[row];
    longOptions.push_back({entry.name, entry.argument != nullptr ? required_argument : no_argument,
                           nullptr, ValueOf(row)});
    if (entry.letter != 0) letters += std::string(1, entry.letter) + (entry.argument ? ":" : "");
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  ParsedCommandLine parsed;
  GivenRows given{};
  opterr = 0;  // the messages are ours, in one form
  optind = 0;  // a fresh scan, on glibc and the BSDs alike
  for (;;) {
    const int value = getopt_long(argc, argv, letters.c_str(), longOptions.data(), nullptr);
    if (value == -1) break;
    const std::string_view word = argv[optind - 1];
    if (value == '?') {
      parsed.usageError = UnknownOption(word, optopt);
      return parsed;
    }
    if (value == ':') {
      const OptionRow& row = *RowOfValue(optopt);
      // The BSDs answer ':' for an argument given to an option that takes
      // none, too.
      parsed.usageError =
          row.argument == nullptr
              ? UsageError("option '" + Written(row, word) + "' takes no argument")
              : UsageError("option '" + Written(row, word) + "' needs " + row.missing);
      return parsed;
    }
    const OptionRow* row = RowOfValue(value);
    given[static_cast<std::size_t>(row - kOptions.data())] = true;
    row->take(parsed.options, optarg);
  }
  if (optind < argc) {
    parsed.usageError = UsageError("unexpected argument '" + std::string(argv[optind]) + "'");
    return parsed;
  }
  if (!parsed.options.help && !parsed.options.version) parsed.usageError = BrokenRule(given);
  return parsed;
}

std::string UsageText() {
  std::string text =
      "Usage: fstarter [OPTION]...\n"
      "Set up a multiplayer match of Duke Nukem 3D and start the game's launcher.\n"
      "Run it in the game's directory, the one that holds DUKE3D.CFG.\n\n";
  constexpr std::size_t kHelpColumn = 26;
  for (const OptionRow& row : kOptions) {
    std::string line = row.letter != 0 ? "  -" + std::string(1, row.letter) + ", " : "      ";
    line += "--" + std::string(row.name);
    if (row.argument != nullptr) line += "=" + std::string(row.argument);
    line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
    text += line + row.help + "\n";
  }
  text +=
      "\n"
      "Keys: arrows and Enter set the match, F1 the macros, F2 a user map,\n"
      "F10 writes the files and starts the launcher, ESC quits.\n"
      "Environment: FSTARTER_DOSBOX, the DOSBox command when --dosbox is not given.\n"
      "See fstarter(1) for the files, the keys and the exit statuses.\n";
  return text;
}

CommandLineOutcome ApplyCommandLine(const ParsedCommandLine& parsed) {
  if (!parsed.usageError.empty()) {
    WriteStandardError(parsed.usageError);
    return Ended(kUsageStatus);
  }
  const ProgramOptions& options = parsed.options;
  if (options.help) {
    WriteStandardOutput(UsageText());
    return Ended(0);
  }
  if (options.version) {
    WriteStandardOutput("fstarter " + std::string(VersionText) + "\n");
    return Ended(0);
  }
  CommandLineOutcome outcome;
  LaunchOptions& launch = outcome.launch;
  const std::string networkError =
      ReadNetworkOptions({options.host, options.join ? &*options.join : nullptr,
                          options.port ? &*options.port : nullptr},
                         launch.network);
  if (!networkError.empty()) {
    WriteStandardError(networkError);
    return Ended(kUsageStatus);
  }
  std::optional<int> width;
  if (options.width) {
    width = ReadOptionNumber(*options.width, kNarrowestOutline, kWidestOutline);
    if (!width) {
      WriteStandardError("fstarter: width '" + *options.width + "' is not a number from " +
                         std::to_string(kNarrowestOutline) + " to " +
                         std::to_string(kWidestOutline) + "\n");
      return Ended(kUsageStatus);
    }
  }
  // Each from where the one before led, as make -C and git -C go.
  for (const std::string& directory : options.directories) {
    if (chdir(directory.c_str()) != 0) {
      WriteStandardError("fstarter: cannot change to directory '" + directory +
                         "': " + std::strerror(errno) + "\n");
      return Ended(kUsageStatus);
    }
  }
  if (options.listMaps) return Ended(ListMaps());
  if (options.showMap) return Ended(ShowMap(*options.showMap, width));
  if (options.dosbox) {
    launch.dosBoxCommand = *options.dosbox;
  } else if (const char* fromEnvironment = std::getenv("FSTARTER_DOSBOX")) {
    launch.dosBoxCommand = fromEnvironment;
  }
  launch.dryRun = options.dryRun;
  // Refused before the menu: a match set up in vain would only fail at F10.
  // A launcher that is not there yet is left to F10, which reports it.
  if (launch.network.role != NetworkSettingsRecord::None) {
    const std::string launcher(ExpandLauncherPath());
    if (KindOfProgram(launcher) == ProgramKind::Native) {
      WriteStandardError(
          "fstarter: --host and --join apply to the DOS launcher run through DOSBox, "
          "and " +
          launcher + " is not a DOS program\n");
      return Ended(kUsageStatus);
    }
  }
  return outcome;
}

#include "app/options.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "app/map_commands.h"
#include "match/match_values.h"
#include "match/network_settings.h"
#include "match/option_number.h"

namespace {

// The options as written, before their texts are read as numbers, a host
// or a port.
struct WrittenOptions {
  ProgramOptions read;
  std::optional<std::string> dosbox;
  bool host = false;
  std::optional<std::string> join;
  std::optional<std::string> port;
  std::optional<std::string> wait;
  std::optional<std::string> width;
  bool lan = false;
  bool noRouter = false;
};

template <MatchSetting setting>
void TakeMatchText(WrittenOptions& options, const char* text) {
  options.read.match[static_cast<std::size_t>(setting)] = text;
}

struct OptionRow {
  const char* name;      // the long form, after "--"
  char letter;           // the short form, or 0 for none
  const char* argument;  // the argument's name in the usage ("DIR"), or nullptr for none
  const char* missing;   // what a missing argument is called ("a directory")
  const char* help;      // one line of the usage
  void (*take)(WrittenOptions& options, const char* argument);
  // The options (long names, separated by blanks) this one does something
  // only with, one of them at least, and those it does nothing with. An
  // option given where it would do nothing is refused rather than dropped
  // unseen: the user meant something by it.
  const char* needs = "";
  const char* excludes = "";
  // The words the argument is one of, separated by blanks ("on off", its
  // `argument` then "on|off"), for the shell completions to offer; "" for
  // an argument of any text.
  const char* words = "";
};

// What the map commands make of the menu's options: nothing.
constexpr const char* kMenuOnly = "list-maps show-map find";

// --help and --version have no rules: they answer whatever else is given.
constexpr std::array kOptions = {
    OptionRow{"help", 'h', nullptr, nullptr, "show this help and exit",
              [](WrittenOptions& options, const char*) { options.read.help = true; }},
    OptionRow{"version", 'V', nullptr, nullptr, "show the version and exit",
              [](WrittenOptions& options, const char*) { options.read.version = true; }},
    OptionRow{"directory", 'C', "DIR", "a directory", "run in the game directory DIR",
              [](WrittenOptions& options, const char* dir) {
                options.read.directories.emplace_back(dir);
              }},
    OptionRow{"dosbox", 0, "COMMAND", "a command",
              "run a DOS launcher with COMMAND (default: dosbox, then dosbox-x)",
              [](WrittenOptions& options, const char* command) { options.dosbox = command; }, "",
              kMenuOnly},
    OptionRow{"dry-run", 0, nullptr, nullptr,
              "F10 prints the changes and the command, and makes neither",
              [](WrittenOptions& options, const char*) { options.read.launch.dryRun = true; }, "",
              kMenuOnly},
    OptionRow{"host", 0, nullptr, nullptr, "F10 hosts a network match in DOSBox",
              [](WrittenOptions& options, const char*) { options.host = true; }, "", kMenuOnly},
    OptionRow{"join", 0, "HOST[:PORT]", "a host", "F10 joins the network match HOST hosts",
              [](WrittenOptions& options, const char* host) { options.join = host; }, "",
              kMenuOnly},
    OptionRow{"no-router", 0, nullptr, nullptr,
              "hosting, ask the router for no port: forward it by hand",
              [](WrittenOptions& options, const char*) { options.noRouter = true; }, "host"},
    OptionRow{"lan", 0, nullptr, nullptr,
              "F10 joins the one host --find finds on the LAN (searched before the menu)",
              [](WrittenOptions& options, const char*) { options.lan = true; }, "",
              "list-maps show-map find host join"},
    OptionRow{"port", 0, "N", "a port number",
              "the network match's UDP port (default 21213; hosting: 1024-65535)",
              [](WrittenOptions& options, const char* port) { options.port = port; },
              "host join lan find"},
    OptionRow{"players", 0, "N", "a number", "the menu starts with N players, 2-8",
              TakeMatchText<MatchSetting::Players>, "", kMenuOnly},
    OptionRow{"episode", 0, "N", "a number",
              "... with episode N, 1-3, at level 1 unless --level says",
              TakeMatchText<MatchSetting::Episode>, "", kMenuOnly},
    OptionRow{"level", 0, "N", "a number", "... with level N, 1-8 in episode 1, else 1-11",
              TakeMatchText<MatchSetting::Level>, "", kMenuOnly},
    OptionRow{"skill", 0, "N", "a number", "... with skill N, 1-4",
              TakeMatchText<MatchSetting::Skill>, "", kMenuOnly},
    OptionRow{"monsters", 0, "on|off", "on or off", "... with the monsters on or off",
              TakeMatchText<MatchSetting::Monsters>, "", kMenuOnly, "on off"},
    OptionRow{"respawn", 0, "monsters|items|inventory|all", "what respawns",
              "... respawning monsters, items, inventory or all",
              TakeMatchText<MatchSetting::Respawn>, "", kMenuOnly, "monsters items inventory all"},
    OptionRow{"type", 0, "dm|coop|olddm", "a game type", "... with the game type dm, coop or olddm",
              TakeMatchText<MatchSetting::Type>, "", kMenuOnly, "dm coop olddm"},
    OptionRow{"map", 0, "NAME", "a map name", "... with the user map NAME, as --list-maps names it",
              TakeMatchText<MatchSetting::Map>, "", kMenuOnly},
    OptionRow{"again", 0, nullptr, nullptr,
              "... with the match last launched here; options given change it",
              [](WrittenOptions& options, const char*) { options.read.again = true; }, "",
              kMenuOnly},
    OptionRow{"wait", 0, "SECONDS", "a number of seconds",
              "how long F10 waits for the host, 1-3600 (default 60); --find: listens (1)",
              [](WrittenOptions& options, const char* wait) { options.wait = wait; },
              "join lan find"},
    OptionRow{"find", 0, nullptr, nullptr,
              "list the hosts on the LAN that answer (UDP port + 1), and exit",
              [](WrittenOptions& options, const char*) { options.read.find = true; }, "",
              "list-maps show-map"},
    OptionRow{"list-maps", 0, nullptr, nullptr,
              "list the user maps with what the game makes of each, and exit",
              [](WrittenOptions& options, const char*) { options.read.listMaps = true; }, "",
              "show-map"},
    OptionRow{"show-map", 0, "NAME", "a map name", "draw the user map NAME and its facts, and exit",
              [](WrittenOptions& options, const char* name) { options.read.showMap = name; }},
    OptionRow{
        "width", 0, "N", "a number", "--show-map draws N columns wide (default: the terminal's)",
        [](WrittenOptions& options, const char* columns) { options.width = columns; }, "show-map"},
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
      for (std::size_t i = 0; i < needs.size(); ++i) {
        const char* between = i == 0 ? "--" : i + 1 == needs.size() ? " or --" : ", --";
        others += between + std::string(needs[i]);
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

// --find's port and wait: any port a host may have been told to use, and
// seconds of listening from 1.
std::string ReadFindOptions(WrittenOptions& written) {
  ProgramOptions& options = written.read;
  if (written.port) {
    const std::optional<int> port = ReadOptionNumber(*written.port, 1, 65535);
    if (!port) return "fstarter: port '" + *written.port + "' is not a number from 1 to 65535\n";
    options.findPort = *port;
  }
  if (written.wait) {
    const std::optional<int> wait = ReadOptionNumber(*written.wait, 1, kLongestJoinWait);
    if (!wait) {
      return "fstarter: wait '" + *written.wait + "' is not a number of seconds from 1 to " +
             std::to_string(kLongestJoinWait) + "\n";
    }
    options.findWaitSeconds = *wait;
  }
  return {};
}

// The texts read as what they stand for, the DOSBox command taken from the
// environment unless the option names one; the one line that says what is
// wrong with one, or "".
std::string ReadWrittenOptions(WrittenOptions& written, const char* dosBoxFromEnvironment) {
  ProgramOptions& options = written.read;
  if (options.find) return ReadFindOptions(written);
  const std::string networkError =
      ReadNetworkOptions({written.host, written.join ? &*written.join : nullptr,
                          written.port ? &*written.port : nullptr,
                          written.wait ? &*written.wait : nullptr, geteuid() == 0, written.lan},
                         options.launch.network);
  if (!networkError.empty()) return networkError;
  options.launch.mapOnRouter = written.host && !written.noRouter;
  if (written.width) {
    options.width = ReadOptionNumber(*written.width, kNarrowestOutline, kWidestOutline);
    if (!options.width) {
      return "fstarter: width '" + *written.width + "' is not a number from " +
             std::to_string(kNarrowestOutline) + " to " + std::to_string(kWidestOutline) + "\n";
    }
  }
  for (std::size_t setting = 0; setting < kMatchSettingCount; ++setting) {
    if (!options.match[setting]) continue;
    const std::string wrong =
        CheckMatchText(static_cast<MatchSetting>(setting), *options.match[setting]);
    if (!wrong.empty()) return "fstarter: " + wrong + "\n";
  }
  if (written.dosbox) {
    options.launch.dosBoxCommand = *written.dosbox;
  } else if (dosBoxFromEnvironment != nullptr) {
    options.launch.dosBoxCommand = dosBoxFromEnvironment;
  }
  return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char* argv[], const char* dosBoxFromEnvironment) {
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
  WrittenOptions written;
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
    row->take(written, optarg);
  }
  if (optind < argc) {
    parsed.usageError = UsageError("unexpected argument '" + std::string(argv[optind]) + "'");
    return parsed;
  }
  // --help and --version answer whatever else is given.
  if (!written.read.help && !written.read.version) {
    parsed.usageError = BrokenRule(given);
    if (parsed.usageError.empty()) {
      parsed.usageError = ReadWrittenOptions(written, dosBoxFromEnvironment);
    }
  }
  parsed.options = written.read;
  return parsed;
}

std::vector<OptionDescription> OptionTable() {
  std::vector<OptionDescription> table;
  for (const OptionRow& row : kOptions) {
    table.push_back({row.name, row.letter, row.argument, row.help, row.words});
  }
  return table;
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
      "Every F10 records the match for --again in $XDG_STATE_HOME/fstarter/last-match.\n"
      "Presets are shell aliases: alias ctf8='fstarter --players=8 --map=CTF.MAP --host'\n"
      "Environment: FSTARTER_DOSBOX, the DOSBox command when --dosbox is not given.\n"
      "See fstarter(1) for the files, the keys and the exit statuses.\n";
  return text;
}

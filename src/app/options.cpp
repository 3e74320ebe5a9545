#include "app/options.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/map_commands.h"
#include "dos/blank_separated.h"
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
  std::optional<std::string> log;
};

template <MatchSetting setting>
void TakeMatchText(WrittenOptions& options, const char* text) {
  options.read.match[static_cast<std::size_t>(setting)] = text;
}

using Take = void (*)(WrittenOptions& options, const char* argument);

// What each option of the table (app/option_table.h) does, row for row.
struct OptionAction {
  const char* name;
  Take take;
};

constexpr std::array kActions = {
    OptionAction{"help", [](WrittenOptions& options, const char*) { options.read.help = true; }},
    OptionAction{"version",
                 [](WrittenOptions& options, const char*) { options.read.version = true; }},
    OptionAction{"directory", [](WrittenOptions& options,
                                 const char* dir) { options.read.directories.emplace_back(dir); }},
    OptionAction{"dosbox",
                 [](WrittenOptions& options, const char* command) { options.dosbox = command; }},
    OptionAction{"dry-run",
                 [](WrittenOptions& options, const char*) { options.read.launch.dryRun = true; }},
    OptionAction{"host", [](WrittenOptions& options, const char*) { options.host = true; }},
    OptionAction{"join", [](WrittenOptions& options, const char* host) { options.join = host; }},
    OptionAction{"no-router",
                 [](WrittenOptions& options, const char*) { options.noRouter = true; }},
    OptionAction{"lan", [](WrittenOptions& options, const char*) { options.lan = true; }},
    OptionAction{"port", [](WrittenOptions& options, const char* port) { options.port = port; }},
    OptionAction{"players", TakeMatchText<MatchSetting::Players>},
    OptionAction{"episode", TakeMatchText<MatchSetting::Episode>},
    OptionAction{"level", TakeMatchText<MatchSetting::Level>},
    OptionAction{"skill", TakeMatchText<MatchSetting::Skill>},
    OptionAction{"monsters", TakeMatchText<MatchSetting::Monsters>},
    OptionAction{"respawn", TakeMatchText<MatchSetting::Respawn>},
    OptionAction{"type", TakeMatchText<MatchSetting::Type>},
    OptionAction{"map", TakeMatchText<MatchSetting::Map>},
    OptionAction{"again", [](WrittenOptions& options, const char*) { options.read.again = true; }},
    OptionAction{"wait", [](WrittenOptions& options, const char* wait) { options.wait = wait; }},
    OptionAction{"find", [](WrittenOptions& options, const char*) { options.read.find = true; }},
    OptionAction{"list-maps",
                 [](WrittenOptions& options, const char*) { options.read.listMaps = true; }},
    OptionAction{"show-map",
                 [](WrittenOptions& options, const char* name) { options.read.showMap = name; }},
    OptionAction{"width",
                 [](WrittenOptions& options, const char* columns) { options.width = columns; }},
    OptionAction{"log", [](WrittenOptions& options, const char* file) { options.log = file; }},
};

constexpr const auto& kOptions = kOptionRows;

constexpr bool ActionsMatchTheTable() {
  if (kActions.size() != kOptions.size()) return false;
  for (std::size_t row = 0; row < kOptions.size(); ++row) {
    if (std::string_view(kActions[row].name) != kOptions[row].name) return false;
  }
  return true;
}
static_assert(ActionsMatchTheTable(), "an option of the table without its action, or out of order");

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

// The one line for the first option, in the table's order, given where its
// rules say it does nothing; empty when every one given does something.
std::string BrokenRule(const GivenRows& given) {
  for (std::size_t row = 0; row < kOptions.size(); ++row) {
    if (!given[row]) continue;
    const std::string option = "--" + std::string(kOptions[row].name);
    const std::vector<std::string_view> needs = BlankSeparated(kOptions[row].needs);
    if (!needs.empty() && std::none_of(needs.begin(), needs.end(), [&](std::string_view name) {
          return IsGiven(given, name);
        })) {
      std::string others;
      for (std::size_t i = 0; i < needs.size(); ++i) {
        const char* before = i == 0 ? "--" : i + 1 == needs.size() ? " or --" : ", --";
        others += before + std::string(needs[i]);
      }
      return "fstarter: " + option + " goes with " + others + "\n";
    }
    for (const std::string_view name : BlankSeparated(kOptions[row].excludes)) {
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
std::string ReadWrittenOptions(WrittenOptions& written, const char* dosBoxFromEnvironment,
                               const char* logFromEnvironment) {
  ProgramOptions& options = written.read;
  // As for the DOSBox: the option wins, and an empty name means none.
  const std::string log = written.log                     ? *written.log
                          : logFromEnvironment != nullptr ? logFromEnvironment
                                                          : "";
  if (!log.empty()) options.log = log;
  if (options.find) return ReadFindOptions(written);
  const std::string networkError = ReadNetworkOptions(
      {written.host, written.join ? &*written.join : nullptr,
       written.port ? &*written.port : nullptr, written.wait ? &*written.wait : nullptr,
       geteuid() == 0, options.again, written.lan},
      options.launch.network);
  if (!networkError.empty()) return networkError;
  options.launch.mapOnRouter = written.host && !written.noRouter;
  options.againPort = written.port;
  options.againWait = written.wait;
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

ParsedCommandLine ParseCommandLine(int argc, char* argv[], const char* dosBoxFromEnvironment,
                                   const char* logFromEnvironment) {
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
  parsed.words.assign(argv + std::min(argc, 1), argv + argc);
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
    kActions[static_cast<std::size_t>(row - kOptions.data())].take(written, optarg);
  }
  if (optind < argc) {
    parsed.usageError = UsageError("unexpected argument '" + std::string(argv[optind]) + "'");
    return parsed;
  }
  // --help and --version answer whatever else is given.
  if (!written.read.help && !written.read.version) {
    parsed.usageError = BrokenRule(given);
    if (parsed.usageError.empty()) {
      parsed.usageError = ReadWrittenOptions(written, dosBoxFromEnvironment, logFromEnvironment);
    }
  }
  parsed.options = written.read;
  return parsed;
}

namespace {

// The usage's lines stay within this many columns, so that an 80-column
// terminal shows each as one line.
constexpr std::size_t kUsageWidth = 79;
constexpr std::size_t kHelpColumn = 26;

// `help` from column kHelpColumn on, after `form` ("  -C, --directory=DIR"),
// wrapped at blanks to kUsageWidth; a form too wide for the column has its
// help begin on the next line.
std::string UsageEntry(std::string form, std::string_view help) {
  std::string text;
  std::string line = std::move(form);
  if (line.size() + 2 > kHelpColumn) {
    text = line + "\n";
    line.clear();
  }
  line.resize(kHelpColumn, ' ');
  bool lineEmpty = true;
  for (const std::string_view word : BlankSeparated(help)) {
    if (!lineEmpty && line.size() + 1 + word.size() > kUsageWidth) {
      text += line + "\n";
      line.assign(kHelpColumn, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) line += ' ';
    line += word;
    lineEmpty = false;
  }
  return text + line + "\n";
}

}  // namespace

std::string UsageText() {
  std::string text =
      "Usage: fstarter [OPTION]...\n"
      "Set up a multiplayer match of Duke Nukem 3D and start the game's launcher.\n"
      "Run it in the game's directory, the one that holds DUKE3D.CFG.\n\n";
  for (const OptionRow& row : kOptions) {
    std::string form = row.letter != 0 ? "  -" + std::string(1, row.letter) + ", " : "      ";
    form += "--" + std::string(row.name);
    if (row.argument != nullptr) form += "=" + std::string(row.argument);
    text += UsageEntry(std::move(form), row.help);
  }
  text +=
      "\n"
      "Keys: arrows and Enter set the match, F1 the macros, F2 a user map,\n"
      "F10 writes the files and starts the launcher, ESC quits.\n"
      "Every F10 records the match for --again in $XDG_STATE_HOME/fstarter/last-match.\n"
      "A preset is a shell alias: alias ctf8='fstarter --players=8 --map=CTF.MAP'\n"
      "Environment: FSTARTER_DOSBOX, the DOSBox command when --dosbox is not given;\n"
      "FSTARTER_LOG, the trace's file when --log is not given.\n"
      "See fstarter(1) for the files, the keys and the exit statuses.\n";
  return text;
}

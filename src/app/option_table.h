// The command line's options as data alone: their names, letters, argument
// names, usage lines, the rules of what goes with what and the words an
// argument is one of. It includes nothing else of the program, so that the
// tool that writes the shell completions is built from it alone: for the
// build machine, when the program itself is built for another
// (cmake/completions.cmake). What each option does is beside the reading of
// the command line (options.cpp), row for row.
#pragma once

#include <array>
#include <vector>

struct OptionRow {
  const char* name;      // the long form, after "--"
  char letter;           // the short form, or 0 for none
  const char* argument;  // the argument's name in the usage ("DIR"), or nullptr for none
  const char* missing;   // what a missing argument is called ("a directory")
  const char* help;      // one line of the usage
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
inline constexpr const char* kMenuOnly = "list-maps show-map find";

// --help and --version have no rules: they answer whatever else is given.
inline constexpr std::array kOptionRows = {
    OptionRow{"help", 'h', nullptr, nullptr, "show this help and exit"},
    OptionRow{"version", 'V', nullptr, nullptr, "show the version and exit"},
    OptionRow{"directory", 'C', "DIR", "a directory", "run in the game directory DIR"},
    OptionRow{"dosbox", 0, "COMMAND", "a command",
              "the DOSBox for a DOS launcher (default: dosbox, dosbox-x)", "", kMenuOnly},
    OptionRow{"dry-run", 0, nullptr, nullptr,
              "F10 prints what it would change and run, and writes and runs nothing", "",
              kMenuOnly},
    OptionRow{"host", 0, nullptr, nullptr, "F10 hosts a network match in DOSBox", "", kMenuOnly},
    OptionRow{"join", 0, "HOST[:PORT]", "a host",
              "F10 joins the network match hosted by HOST (a host name or an IPv4 address)", "",
              kMenuOnly},
    OptionRow{"no-router", 0, nullptr, nullptr,
              "hosting, ask the router to forward nothing (forward the port by hand)", "host"},
    OptionRow{"lan", 0, nullptr, nullptr,
              "F10 joins the one host a search of the LAN finds before the menu (as --find)", "",
              "list-maps show-map find host join"},
    OptionRow{
        "port", 0, "N", "a port number",
        "the match's UDP port, default 21213: joining 1-65535, hosting 1024-65535 (any for root)",
        "host join again lan find"},
    OptionRow{"players", 0, "N", "a number", "the menu starts with N players, 2-8", "", kMenuOnly},
    OptionRow{"episode", 0, "N", "a number", "... with episode N, 1-3 (at level 1 unless --level)",
              "", kMenuOnly},
    OptionRow{"level", 0, "N", "a number", "... with level N: 1-8 in episode 1, 1-11 in 2 and 3",
              "", kMenuOnly},
    OptionRow{"skill", 0, "N", "a number", "... with skill N, 1-4", "", kMenuOnly},
    OptionRow{"monsters", 0, "on|off", "on or off", "... with the monsters on or off", "",
              kMenuOnly, "on off"},
    OptionRow{"respawn", 0, "monsters|items|inventory|all", "what respawns",
              "... respawning monsters, items, inventory or all", "", kMenuOnly,
              "monsters items inventory all"},
    // The map commands judge the maps for the game type: the one menu
    // option they take.
    OptionRow{"type", 0, "dm|coop|olddm", "a game type",
              "... with the game type: dm Standard DM, coop Co-Operative, olddm Old DukeMatch "
              "(the map commands judge maps for it)",
              "", "find", "dm coop olddm"},
    OptionRow{"map", 0, "NAME", "a map name", "... with the user map NAME, as --list-maps names it",
              "", kMenuOnly},
    OptionRow{"again", 0, nullptr, nullptr, "... as last launched here; other options change it",
              "", kMenuOnly},
    OptionRow{"wait", 0, "SECONDS", "a number of seconds",
              "how long a join's F10 waits for the host, 1-3600 seconds (default 60); "
              "--find: how long it listens (default 1)",
              "join again lan find"},
    OptionRow{"find", 0, nullptr, nullptr,
              "list the hosts on the LAN that answer a search (UDP port + 1), and exit", "",
              "list-maps show-map"},
    OptionRow{"list-maps", 0, nullptr, nullptr,
              "list the user maps, what the game makes of each; exit", "", "show-map"},
    OptionRow{"show-map", 0, "NAME", "a map name",
              "draw the user map NAME and its facts, and exit"},
    OptionRow{"width", 0, "N", "a number",
              "--show-map draws N columns wide, 8-1000 (default: the terminal's)", "show-map"},
    OptionRow{"log", 0, "FILE", "a file",
              "append a trace of what fstarter decides to FILE (for a bug report)"},
};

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

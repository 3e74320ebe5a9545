// The program as main runs it, for tests: the command line parsed and
// carried out (before the terminal), then the menu on the attached device.
#pragma once

#include <string>
#include <vector>

// The exit status of `fstarter WORDS` in the current directory, with
// FSTARTER_DOSBOX unset.
int RunCommandLine(std::vector<std::string> words);

// The match values the menu shows on `screen`, in menu order, separated by
// blanks: players, episode, level, skill, monsters, the respawn marks and
// the game type marks ("X" or "_", one each), and the user map, e.g.
// "2 1 1 1 On ___X X__ Not Selected".
std::string DrawnMatch(const struct ScreenMemoryRecord& screen);

// The launch as --dry-run shows it: what F10 would write into commit.dat and
// duke3d.cfg, and the command it would run, printed once the terminal is
// given back; nothing is written and nothing is run.
//
// When the command line set the menu's start (a match option, --again),
// the lines "menu: SETTING VALUE (SOURCE)" come first: each setting the menu
// started with and the option it came from ("start value" for none), and
// a network role from --again's record.
//
// It goes as far as the launch would, with the same checks: a refusal or a
// failed read ends the program with the same runtime error, and a launcher
// that could not be started with the same code and line on standard error
// (after the changes). Standard output gets, for each line that would
// change, "FILE:LINE: -OLD" and "FILE:LINE: +NEW" ("FILE: no change" for a
// file that would stay as it is), and last the command as one shell-quoted
// line; the status is then 0, and standard error gets the warning F10
// gives about the chosen map (maps/map_check.h), if any.
#pragma once

#include "launch/launch_options.h"

[[noreturn]] void ShowLaunch(const LaunchOptions& options);

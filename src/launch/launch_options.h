// What the command line asks of the launch, read once at start and handed
// down to it: the launch keeps nothing of its own between F10's steps.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "launch/dosbox_network.h"
#include "match/match_values.h"
#include "match/network_settings.h"

// The match the menu starts with when the command line sets it (a match
// option, --again), and where each setting came from, which --dry-run
// shows.
struct StartMatch {
  // Without it the menu starts from its start values, as the DOS program's
  // did, and what a test set up before the start stays.
  bool set = false;
  MatchValues values;
  // The option that set each setting ("--again", "--episode"); empty for
  // the menu's start value.
  std::array<std::string, kMatchSettingCount> sources;
  bool networkFromRecord = false;  // the network role came from --again
  // --again was given: the dry run shows the start whatever the record held,
  // also when there was none to start from.
  bool again = false;
};

// The lines that lead the host's advice, and whether the router forwards
// the port, so that the advice to forward it by hand is left out.
struct RouterAdviceLead {
  std::string lines;
  bool forwarded = false;
};

struct LaunchOptions {
  // F10 prints what it would change and run instead of doing it, and
  // start-up does not create FSTARTER.INF.
  bool dryRun = false;
  // The DOSBox that runs a DOS launcher: a name with a slash is that file;
  // any other name is looked for on PATH; empty means `dosbox`, else
  // `dosbox-x`, on PATH.
  std::string dosBoxCommand;
  // Its flavour, when the network match asked it before the menu.
  std::optional<DosBoxFlavour> dosBoxFlavour;
  // Whether this machine hosts or joins DOSBox's IPX network, or neither.
  NetworkSettingsRecord network;
  StartMatch start;
  // Hosting: ask the router to forward the match port; the command line
  // sets it for --host without --no-router.
  bool mapOnRouter = false;
  // Hosting: what the router said, for the host's advice at F10 (the top
  // layer, which holds the mapping, sets it); none: nothing was asked.
  std::function<RouterAdviceLead()> routerAdvice;
  // Joining: what is said after the line of a join no IPX server answered
  // (the lobby's word that the server is probably full); none: nothing.
  std::function<std::string()> noServerWords;
};

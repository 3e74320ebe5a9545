// What the command line asks of the launch, read once at start and handed
// down to it: the launch keeps nothing of its own between F10's steps.
#pragma once

#include <optional>
#include <string>

#include "launch/dosbox_network.h"
#include "match/network_settings.h"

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
};

// DOSBox's IPX network: which DOSBox is about to run, and the words that
// turn its IPX emulation on and start or join the IPX-over-UDP network
// before the DOS program runs, so that no dosbox.conf is needed.
//
// The three DOSBoxes in use differ in how a setting is given on the command
// line: classic DOSBox only through its CONFIG command at run time, DOSBox
// Staging with --set, DOSBox-X with -set. Staging's binary is called
// `dosbox` too, so only asking it tells them apart. The IPXNET commands are
// the same in all three.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class DosBoxFlavour { Classic, Staging, X };

// What DOSBox is asked to do with its IPX network. The address is a dotted
// IPv4 address or a host name already checked to hold nothing else.
struct IpxTunnel {
  enum class Mode { Off, StartServer, Connect };
  Mode mode = Mode::Off;
  std::string address;  // Connect: the server
  int port = 0;
};

// The flavour of the DOSBox at `program` from what its --version printed:
// "dosbox-staging" in it is Staging, "DOSBox-X" in it or a program named
// dosbox-x is DOSBox-X, anything else (nothing at all, too) classic DOSBox.
DosBoxFlavour FlavourOfDosBox(std::string_view program, std::string_view versionText);

// Runs `program --version` (no shell, its output captured, standard input
// empty) and tells its flavour from what it printed within `patience`; one
// that takes longer is killed. Only asked at the launch: it starts a process.
// `whileWaiting` as for ProgramOutput (dos/program_execution.h).
DosBoxFlavour AskDosBoxFlavour(const std::string& program,
                               std::chrono::milliseconds patience = std::chrono::seconds(3),
                               const std::function<void()>& whileWaiting = {});

// The words the tunnel adds: `options` go right after the program's name,
// `commands` are -c commands that run before the mount (not yet written as
// batch lines). Both empty for Mode::Off.
struct IpxSwitches {
  std::vector<std::string> options;
  std::vector<std::string> commands;
};
IpxSwitches IpxSwitchesFor(DosBoxFlavour flavour, const IpxTunnel& tunnel);

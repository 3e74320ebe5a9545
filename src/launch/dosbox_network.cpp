/*
 * Works out which DOSBox a program is by running it, and turns that flavour and a tunnel into
 * switches and commands. The two halves share no state: PrepareDosBox carries the flavour from one
 * to the other, and DosBoxArguments puts the resulting words ahead of the mount. Nothing is
 * remembered here, so each ask starts a process again.
 */
#include "launch/dosbox_network.h"

#include "dos/dos_names.h"
#include "dos/path_parts.h"
#include "dos/program_execution.h"
#include "dos/trace_log.h"

namespace {

// What `program --version` wrote to standard output and standard error
// within `patience`: enough to hold the version line; the rest is not waited
// for.
std::string VersionOutput(const std::string& program, std::chrono::milliseconds patience,
                          const std::function<void()>& whileWaiting) {
  return ProgramOutput(program, {program, "--version"}, patience, 4096, whileWaiting);
}

}  // namespace

DosBoxFlavour FlavourOfDosBox(std::string_view program, std::string_view versionText) {
  const std::string text = DosLowerCased(versionText);
  // The printed text outranks the file's name: a program named dosbox-x that prints
  // "dosbox-staging" is Staging.
  if (text.find("dosbox-staging") != std::string::npos) return DosBoxFlavour::Staging;
  if (text.find("dosbox-x") != std::string::npos ||
      DosLowerCased(BaseName(program)).starts_with("dosbox-x")) {
    return DosBoxFlavour::X;
  }
  // Silence or a timeout lands here too, unless the name decides; PrepareDosBox then holds the
  // directory to the classic mount limit.
  return DosBoxFlavour::Classic;
}

DosBoxFlavour AskDosBoxFlavour(const std::string& program, std::chrono::milliseconds patience,
                               const std::function<void()>& whileWaiting) {
  const DosBoxFlavour flavour =
      FlavourOfDosBox(program, VersionOutput(program, patience, whileWaiting));
  TraceLog("%s is %s", program.c_str(),
           flavour == DosBoxFlavour::Staging ? "DOSBox Staging"
           : flavour == DosBoxFlavour::X     ? "DOSBox-X"
                                             : "classic DOSBox");
  return flavour;
}

IpxSwitches IpxSwitchesFor(DosBoxFlavour flavour, const IpxTunnel& tunnel) {
  if (tunnel.mode == IpxTunnel::Mode::Off) return {};
  IpxSwitches switches;
  switch (flavour) {
    case DosBoxFlavour::Classic:
      // Must precede the ipxnet line added below: IPXNET is there only once IPX is on.
      switches.commands.emplace_back("config -set \"ipx ipx=true\"");
      break;
    case DosBoxFlavour::Staging:
      switches.options = {"--set", "ipx=true"};
      break;
    case DosBoxFlavour::X:
      // Section and setting form one argument, space included.
      switches.options = {"-set", "ipx ipx=true"};
      break;
  }
  const std::string port = std::to_string(tunnel.port);
  switches.commands.push_back(tunnel.mode == IpxTunnel::Mode::StartServer
                                  ? "ipxnet startserver " + port
                                  : "ipxnet connect " + tunnel.address + " " + port);
  return switches;
}

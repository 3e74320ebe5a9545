#include "launch/dosbox_command.h"

#include <array>

#include "console/console.h"
#include "console/shown_name.h"
#include "console/text_output.h"
#include "dos/failure.h"
#include "dos/files.h"
#include "dos/path_parts.h"
#include "dos/program_execution.h"

namespace {

// Tried in turn when no DOSBox is named: DOSBox-X is the maintained fork.
constexpr std::array<std::string_view, 2> kDefaultDosBoxes = {"dosbox", "dosbox-x"};

// The DOSBox file to start, or empty when it is not on PATH; a name with a
// slash is taken as it stands, and starting it tells whether it is there.
std::string FindDosBox(std::string_view command) {
  if (command.find('/') != std::string_view::npos) return std::string(command);
  if (!command.empty()) return FindOnPath(command);
  for (const std::string_view name : kDefaultDosBoxes) {
    if (std::string found = FindOnPath(name); !found.empty()) return found;
  }
  return {};
}

// DOSBox runs its -c commands as the lines of a batch file, where %NAME%
// stands for a variable and a lone % vanishes; %% is one %.
std::string BatchLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    line += c;
    if (c == '%') line += '%';
  }
  return line;
}

// The words for a byte DOSBox's command line cannot take.
std::string ByteWords(unsigned char byte) {
  constexpr std::array<char, 17> kHex = {"0123456789abcdef"};
  const std::string code = std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
  switch (byte) {
    case '\n':
      return "a line feed (" + code + ")";
    case '\r':
      return "a carriage return (" + code + ")";
    case '\t':
      return "a tab (" + code + ")";
    case 0x1b:
      return "an escape (" + code + ")";
    case '"':
      return "a double quote (" + code + ")";
    case '<':
    case '>':
      return std::string("a redirection sign ") + static_cast<char>(byte) + " (" + code + ")";
    case '|':
      return "a pipe sign | (" + code + ")";
    default:
      return "a control byte (" + code + ")";
  }
}

}  // namespace

std::string DosBoxLineFault(std::string_view text, bool quoted) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool shellSign = c == '<' || c == '>' || c == '|';
    if (byte < 0x20 || c == '"' || (!quoted && shellSign)) return ByteWords(byte);
  }
  return {};
}

ProgramStart CheckMountableDirectory(const std::string& path, std::string_view directory) {
  if (const std::string fault = DosBoxLineFault(directory, true); !fault.empty()) {
    // The path holds the very byte: it is shown, never sent as it stands.
    return CannotStart(dos_error::kPathNotFound, ShownText(path, TextOutput.utf8),
                       "DOSBox cannot mount a directory whose path holds " + fault);
  }
  return {};
}

std::vector<std::string> DosBoxArguments(std::string_view gameDirectory, std::string_view dosName,
                                         std::string_view commandTail, std::string_view dosBoxName,
                                         const IpxTunnel& tunnel, DosBoxFlavour flavour) {
  const std::string command = commandTail.empty()
                                  ? std::string(dosName)
                                  : std::string(dosName) + " " + std::string(commandTail);
  if (!DosBoxLineFault(gameDirectory, true).empty() ||
      !DosBoxLineFault(command + " " + tunnel.address, false).empty()) {
    return {};
  }
  const IpxSwitches network = IpxSwitchesFor(flavour, tunnel);
  std::vector<std::string> arguments = {std::string(dosBoxName)};
  arguments.insert(arguments.end(), network.options.begin(), network.options.end());
  for (const std::string& line : network.commands) {
    arguments.insert(arguments.end(), {"-c", BatchLine(line)});
  }
  arguments.insert(arguments.end(),
                   {"-c", BatchLine("mount c \"" + std::string(gameDirectory) + "\""), "-c",
                    "c:", "-c", BatchLine(command), "-c", "exit"});
  return arguments;
}

ProgramStart FindDosBoxFor(const std::string& path, std::string_view dosBoxCommand, bool network) {
  ProgramStart start{{}, FindDosBox(dosBoxCommand), {}};
  if (start.program.empty()) {
    const std::string name(dosBoxCommand.empty() ? kDefaultDosBoxes[0] : dosBoxCommand);
    // The network match exists only inside DOSBox: say how to name one.
    const std::string hint =
        network ? "; the network match needs DOSBox, name it with --dosbox" : "";
    return CannotStart(dos_error::kBadFormat, path,
                       "it is a DOS program, and " + name + " is not on PATH to run it" + hint);
  }
  if (const int err = StartErrorOf(start.program); err != 0) {
    return {StartFailure(path, start.program, err), {}, {}};
  }
  return start;
}

ProgramStart PrepareDosBox(const std::string& path, std::string_view commandTail,
                           std::string_view dosBoxCommand, const IpxTunnel& tunnel,
                           std::optional<DosBoxFlavour> known) {
  ProgramStart start = FindDosBoxFor(path, dosBoxCommand, tunnel.mode != IpxTunnel::Mode::Off);
  if (start.refusal.dosCode != 0) return start;
  const std::string directory = CurrentDirectory().value_or(".");
  if (ProgramStart refused = CheckMountableDirectory(path, directory); refused.refusal.dosCode) {
    return refused;
  }
  const bool longMount = directory.size() > kClassicDosBoxLongestMount;
  // Without a network every DOSBox takes the same words, and a short
  // path mounts in every one: only otherwise is it asked what it is.
  const DosBoxFlavour flavour =
      tunnel.mode == IpxTunnel::Mode::Off && !longMount ? DosBoxFlavour::Classic
      : known                                           ? *known
              : AskDosBoxFlavour(start.program, std::chrono::seconds(3), [] { CheckBreak(); });
  if (longMount && flavour == DosBoxFlavour::Classic) {
    return CannotStart(dos_error::kPathNotFound, path,
                       "DOSBox 0.74 cannot mount a directory whose path is longer than " +
                           std::to_string(kClassicDosBoxLongestMount) + " bytes, and " + directory +
                           " has " + std::to_string(directory.size()) +
                           "; move the game, or name another DOSBox with --dosbox");
  }
  start.arguments = DosBoxArguments(directory, BaseName(path), commandTail, BaseName(start.program),
                                    tunnel, flavour);
  if (start.arguments.empty()) {
    return CannotStart(dos_error::kBadFormat, path,
                       "DOSBox cannot be given a command line that holds " +
                           DosBoxLineFault(std::string(BaseName(path)) + " " +
                                               std::string(commandTail) + " " + tunnel.address,
                                           false));
  }
  return start;
}

// The DOSBox that runs a DOS launcher, and the words it is given: which
// DOSBox is started, the mount of the game directory as drive C, the run
// and the exit, with the IPX network's words first when there is one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/dosbox_network.h"
#include "launch/start_outcome.h"

// The longest game directory path (in bytes, with each % single, as DOSBox
// sees it after its batch reading) that classic DOSBox 0.74 mounts: it
// keeps "local directory " and the path, with a slash added, in 256 bytes,
// and a longer one aborts it ("buffer overflow detected", SIGABRT) before
// the launcher runs. Found by trying 0.74-3: 238 mounts, 239 aborts.
inline constexpr std::size_t kClassicDosBoxLongestMount = 238;

// The start of the DOS program at `path` inside the DOSBox `dosBoxCommand`
// names (LaunchOptions::dosBoxCommand), run from the current
// directory mounted as drive C; or the refusal: no DOSBox (with a tunnel,
// the line says how to name one), one that could not be started, a game
// directory it cannot mount. DOSBox is asked its flavour only when its
// words depend on it: for a network, or a path too long for classic DOSBox.
// A flavour already `known` (asked before the menu) is not asked again.
ProgramStart PrepareDosBox(const std::string& path, std::string_view commandTail,
                           std::string_view dosBoxCommand, const IpxTunnel& tunnel,
                           std::optional<DosBoxFlavour> known = std::nullopt);

// Why DOSBox cannot be given `text` as it stands in one of its -c commands,
// or empty when it can. DOSBox puts each -c command on a line of its
// autoexec batch file: a line feed there starts a command of its own, and
// reading the line drops every other control byte but tab, backspace and
// escape, which would mount another folder or run another program. All
// control bytes are refused. Its parser groups a quoted word without an
// escape, so a double quote cannot be passed; unquoted (`quoted` false),
// its shell also redirects at < and > and pipes at |. A % is no fault: it
// is doubled. The words name the first such byte: "a line feed (byte 0x0a)".
std::string DosBoxLineFault(std::string_view text, bool quoted);

// The refusal of starting the DOS program at `path` in DOSBox with
// `directory` mounted as drive C, when DOSBox cannot be given that path;
// dosCode 0 when it can. Checked before the menu, and again at the start.
ProgramStart CheckMountableDirectory(const std::string& path, std::string_view directory);

// The DOSBox file that would run the DOS program at `path`, or the refusal
// PrepareDosBox would give for it: none found, one that cannot be started.
// The network match checks it before the menu, so that neither side waits
// for the other or advises in vain.
ProgramStart FindDosBoxFor(const std::string& path, std::string_view dosBoxCommand, bool network);

// The arguments DOSBox is given to run `dosName` with `commandTail` from the
// directory `gameDirectory` mounted as drive C, and to end when it returns.
// Every % in them is doubled, since DOSBox reads each -c command as a line
// of a batch file. Empty when one of them has a byte DOSBox cannot be
// given (DosBoxLineFault). The first is the name DOSBox is started under. A
// tunnel's switches for that flavour come first: the network is up before
// the program starts.
std::vector<std::string> DosBoxArguments(std::string_view gameDirectory, std::string_view dosName,
                                         std::string_view commandTail,
                                         std::string_view dosBoxName = "dosbox",
                                         const IpxTunnel& tunnel = {},
                                         DosBoxFlavour flavour = DosBoxFlavour::Classic);

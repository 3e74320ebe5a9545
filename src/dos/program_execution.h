// Running another program and waiting for it: what stands in for the DOS
// call that loads and runs a program with a command tail.
//
// The program runs in the current directory with this program's environment
// and standard streams, and is waited for; its exit code is not read, but a
// signal that ended it is. A DOS program (its file begins with "MZ") cannot
// run here natively: it is run inside DOSBox (DosBoxCommand), with the
// current directory mounted as drive C. Anything else is started directly, with the command tail
// split at blanks into its arguments; no shell is involved and no directory is searched. While the
// program runs, this one ignores Ctrl-C and Ctrl-\ as a shell does, and the program gets the
// default handling of both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dosbox_network.h"

struct ProgramRun {
  int dosCode = 0;     // 0: the program ran; else why it could not be started:
                       // 2 missing, 5 access denied, 11 bad format, ...
  std::string reason;  // words for people when it could not be started, or
                       // when a signal ended it ("dosbox was killed by signal
                       // 6 (Aborted)", the name of the file started)
  int signal = 0;      // the signal that ended the program that ran, or 0
};

// What the file at `path` is: missing, a DOS program (it begins with "MZ")
// or anything else, which is left to the system to judge when it is started.
// The launch decides it once, since the launcher's command line names the
// map for the kind of program that gets it.
enum class ProgramKind { Missing, Dos, Native };
ProgramKind KindOfProgram(std::string_view path);

// The longest game directory path (in bytes, with each % single, as DOSBox
// sees it after its batch reading) that classic DOSBox 0.74 mounts: it
// keeps "local directory " and the path, with a slash added, in 256 bytes,
// and a longer one aborts it ("buffer overflow detected", SIGABRT) before
// the launcher runs. Found by trying 0.74-3: 238 mounts, 239 aborts.
inline constexpr std::size_t kClassicDosBoxLongestMount = 238;

// The DOSBox that runs a DOS program: a name with a slash is that file; any
// other name is looked for on PATH; empty, as at program start, means
// `dosbox`, else `dosbox-x`, on PATH.
extern std::string DosBoxCommand;

// What starting the program at `path` comes to: the file that would be
// started and its arguments (the first is the name it is given), or, when
// it cannot be started, the DOS code and the reason: also for a file to
// start (the program, or the DOSBox that runs it) that is not there, is not
// a regular file or may not be run, in the words its start would get, so
// that a dry run stops where the launch would; and for a game directory
// classic DOSBox cannot mount (kClassicDosBoxLongestMount), which is why a
// long path gets DOSBox asked its flavour. A DOS program with a
// tunnel gets DOSBox's IPX network as well, in the words of the DOSBox that
// runs it, which is asked for its flavour: only that is started.
struct ProgramStart {
  ProgramRun refusal;  // dosCode 0 when it can be started
  std::string program;
  std::vector<std::string> arguments;
};
ProgramStart PrepareProgram(std::string_view path, ProgramKind kind, std::string_view commandTail,
                            const IpxTunnel& tunnel = {});

// Runs the program at `path`, of the kind KindOfProgram told.
ProgramRun RunProgram(std::string_view path, ProgramKind kind, std::string_view commandTail,
                      const IpxTunnel& tunnel = {});

// The arguments DOSBox is given to run `dosName` with `commandTail` from the
// directory `gameDirectory` mounted as drive C, and to end when it returns.
// Every % in them is doubled, since DOSBox reads each -c command as a line
// of a batch file. Empty when DOSBox cannot mount that directory (a double
// quote in its path). The first is the name DOSBox is started under. A
// tunnel's switches for that flavour come first: the network is up before
// the program starts.
std::vector<std::string> DosBoxArguments(std::string_view gameDirectory, std::string_view dosName,
                                         std::string_view commandTail,
                                         std::string_view dosBoxName = "dosbox",
                                         const IpxTunnel& tunnel = {},
                                         DosBoxFlavour flavour = DosBoxFlavour::Classic);

// The full path of the executable `name` in the first directory of PATH that
// holds one, or empty. Empty and relative entries of PATH are skipped, so a
// program in the game directory is never taken for it.
std::string FindOnPath(std::string_view name);

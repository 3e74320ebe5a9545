// Starting the launcher: what is started for it and with which arguments,
// and what the user is told when that cannot be done.
//
// A DOS launcher cannot run here natively: it runs inside DOSBox
// (launch/dosbox_command.h), with the game directory mounted as drive C.
// Any other launcher is started directly, with the command tail split at
// blanks into its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launch/command_line.h"
#include "launch/dosbox_network.h"

struct ProgramRun {
  int dosCode = 0;     // 0: the program ran; else why it could not be started:
                       // 2 missing, 5 access denied, 11 bad format, ...
  std::string reason;  // words for people when it could not be started, or
                       // when a signal ended it ("dosbox was killed by signal
                       // 6 (Aborted)", the name of the file started)
  int signal = 0;      // the signal that ended the program that ran, or 0
};

// What starting the launcher of `command` comes to, a DOS one run by the
// DOSBox `dosBoxCommand` names (LaunchOptions): the file that would be
// started and its arguments (the first is the name it is given), or, when
// it cannot be started, the DOS code and the reason: also for a file to
// start (the program, or the DOSBox that runs it) that is not there, is not
// a regular file or may not be run, in the words its start would get, so
// that a dry run stops where the launch would; and for a game directory
// DOSBox cannot mount. A DOS program with a tunnel gets DOSBox's IPX
// network as well, in the words of the DOSBox that runs it.
struct ProgramStart {
  ProgramRun refusal;  // dosCode 0 when it can be started
  std::string program;
  std::vector<std::string> arguments;
};
ProgramStart PrepareProgram(const LaunchCommand& command, std::string_view dosBoxCommand,
                            const IpxTunnel& tunnel = {});

// Starts the launcher of `command` so and waits for it.
ProgramRun RunProgram(const LaunchCommand& command, std::string_view dosBoxCommand,
                      const IpxTunnel& tunnel = {});

// The refusal of `path`: "cannot start PATH: WHY".
ProgramStart CannotStart(int dosCode, std::string_view path, const std::string& why);

// The launch of `path` failed with `err` when `program` (the launcher
// itself, or the DOSBox that runs it) was started.
ProgramRun StartFailure(const std::string& path, const std::string& program, int err);

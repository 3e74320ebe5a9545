// Starting the launcher: what is started for it and with which arguments,
// and what the user is told when that cannot be done.
//
// A DOS launcher cannot run here natively: it runs inside DOSBox
// (launch/dosbox_command.h), with the game directory mounted as drive C.
// Any other launcher is started directly, with the command tail split at
// blanks into its arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/program_execution.h"
#include "launch/command_line.h"
#include "launch/dosbox_network.h"
#include "launch/start_outcome.h"

// What starting the launcher of `command` comes to, a DOS one run by the
// DOSBox `dosBoxCommand` names (LaunchOptions): the file that would be
// started and its arguments (the first is the name it is given), or, when
// it cannot be started, the DOS code and the reason: also for a file to
// start (the program, or the DOSBox that runs it) that is not there, is not
// a regular file or may not be run, in the words its start would get, so
// that a dry run stops where the launch would; and for a game directory
// DOSBox cannot mount. A DOS program with a tunnel gets DOSBox's IPX
// network as well, in the words of the DOSBox that runs it.
// A DOSBox flavour already `known` is not asked again.
ProgramStart PrepareProgram(const LaunchCommand& command, std::string_view dosBoxCommand,
                            const IpxTunnel& tunnel = {},
                            std::optional<DosBoxFlavour> known = std::nullopt);

// Starts the launcher of `command` so and waits for it.
ProgramRun RunProgram(const LaunchCommand& command, std::string_view dosBoxCommand,
                      const IpxTunnel& tunnel = {});

// Starts what PrepareProgram gave for `command` and waits for it, running
// `beside` meanwhile (the join's relay). A refusal is returned as it is.
ProgramRun RunPrepared(const LaunchCommand& command, const ProgramStart& start,
                       const BesideProgram& beside = {});

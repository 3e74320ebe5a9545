/*
 * Turns the launcher's command into a file and arguments, or a refusal, and then runs that result.
 * Preparing is separate from running, so a caller can look at the refusal or act on it before
 * anything starts. RunPrepared passes a refusal through and otherwise reports a failed start or a
 * signal.
 */
#include "launch/program_start.h"

#include <cerrno>
#include <cstring>

#include "dos/blank_separated.h"
#include "dos/failure.h"
#include "dos/path_parts.h"
#include "dos/trace_log.h"
#include "launch/dosbox_command.h"

ProgramStart PrepareProgram(const LaunchCommand& command, std::string_view dosBoxCommand,
                            const IpxTunnel& tunnel, std::optional<DosBoxFlavour> known) {
  const std::string path = command.LauncherPath.str();
  switch (command.LauncherKind) {
    case ProgramKind::Missing:
      return CannotStart(dos_error::kFileNotFound, path, std::strerror(ENOENT));
    case ProgramKind::Dos:
      return PrepareDosBox(path, command.CommandLine, dosBoxCommand, tunnel, known);
    case ProgramKind::Native:
      break;
  }
  if (const int err = StartErrorOf(path); err != 0) return {StartFailure(path, path, err), {}, {}};
  // The path appears twice, as the file to start and as its first argument; a tail of "a b" gives
  // path, "a", "b".
  ProgramStart start{{}, path, {path}};
  for (const std::string_view word : BlankSeparated(command.CommandLine)) {
    start.arguments.emplace_back(word);
  }
  return start;
}

ProgramRun RunProgram(const LaunchCommand& command, std::string_view dosBoxCommand,
                      const IpxTunnel& tunnel) {
  return RunPrepared(command, PrepareProgram(command, dosBoxCommand, tunnel));
}

ProgramRun RunPrepared(const LaunchCommand& command, const ProgramStart& start,
                       const BesideProgram& beside) {
  const std::string path = command.LauncherPath.str();
  TraceLog("the launcher %s, its command tail \"%s\"", path.c_str(),
           command.CommandLine.str().c_str());
  if (start.refusal.dosCode != 0) {
    TraceLog("the launcher is not started (%d): %s", start.refusal.dosCode,
             start.refusal.reason.c_str());
    return start.refusal;
  }
  const ProgramEnding ending = SpawnAndWait(start.program, start.arguments, beside);
  // Names both files, since for a DOS launcher the program started is DOSBox and not the launcher.
  if (ending.startError != 0) return StartFailure(path, start.program, ending.startError);
  if (ending.signal == 0) return {};
  const char* description = strsignal(ending.signal);
  // The DOS code stays 0 because the program did start; LaunchGame goes by the signal instead, so
  // signal 6 ends with status 134.
  return {0,
          std::string(BaseName(start.program)) + " was killed by signal " +
              std::to_string(ending.signal) +
              (description != nullptr ? " (" + std::string(description) + ")" : ""),
          ending.signal};
}

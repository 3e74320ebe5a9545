// What a start of the launcher comes to: the file started and its
// arguments, or why it cannot be started, in the words the user is told.
// Apart from the starts themselves (launch/program_start.h for the
// launcher, launch/dosbox_command.h for the DOSBox that runs a DOS one),
// which both word their refusals so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProgramRun {
  int dosCode = 0;     // 0: the program ran; else why it could not be started:
                       // 2 missing, 5 access denied, 11 bad format, ...
  std::string reason;  // words for people when it could not be started, or
                       // when a signal ended it ("dosbox was killed by signal
                       // 6 (Aborted)", the name of the file started)
  int signal = 0;      // the signal that ended the program that ran, or 0
};

// The file to start and its arguments (the first is the name it is given),
// or the refusal.
struct ProgramStart {
  ProgramRun refusal;  // dosCode 0 when it can be started
  std::string program;
  std::vector<std::string> arguments;
};

// The refusal of `path`: "cannot start PATH: WHY".
ProgramStart CannotStart(int dosCode, std::string_view path, const std::string& why);

// The launch of `path` failed with `err` when `program` (the launcher
// itself, or the DOSBox that runs it) was started.
ProgramRun StartFailure(const std::string& path, const std::string& program, int err);

// Running another program and waiting for it: what stands in for the DOS
// call that loads and runs a program.
//
// The program runs in the current directory with this program's environment
// and standard streams, and is waited for; its exit code is not read, but a
// signal that ended it is. No shell is involved and no directory is searched.
// While the program runs, this one ignores Ctrl-C and Ctrl-\ as a shell
// does, and the program gets the default handling of both.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the file at `path` is: missing, a DOS program (it begins with "MZ")
// or anything else, which is left to the system to judge when it is started.
// The launch decides it once, since the launcher's command line names the
// map for the kind of program that gets it.
enum class ProgramKind { Missing, Dos, Native };
ProgramKind KindOfProgram(std::string_view path);

// The full path of the executable `name` in the first directory of PATH that
// holds one, or empty. Empty and relative entries of PATH are skipped, so a
// program in the game directory is never taken for it.
std::string FindOnPath(std::string_view name);

// What starting `file` would meet, as far as it can be told without starting
// it, in the errno the system's exec would give: ENOENT for a file that is
// not there, EACCES for a directory or a file nobody may run, ENOEXEC for
// one in no format it runs (not ELF nor Mach-O, nor "#!": an empty file,
// text without an interpreter line, a DOS program); for a "#!" script the
// same of its interpreter (ENOENT when it is not there, EACCES for a
// folder), ELOOP past five scripts in a row; else 0. Nothing is run. So
// the check before the menu and a dry run stop where the launch would.
int StartErrorOf(const std::string& file);

// The DOS code of a start that failed with `err`: 11 for a file the system
// cannot run, 8 for a system short of memory or processes, else the code of
// that errno (2, 5, ...).
int DosCodeOfStartError(int err);

// How a program that was to run came out: the errno of a start that failed
// (0 when it ran), and the signal that ended it, if one did.
struct ProgramEnding {
  int startError = 0;
  int signal = 0;
};

// What runs beside the program while it is waited for, in turns of at most
// the time it is given: the program's end is looked for between them.
using BesideProgram = std::function<void(std::chrono::milliseconds)>;

// What `file` with `arguments` (the first is the name it is given) writes
// to standard output and standard error, together, within `patience` and up
// to `most` bytes: standard input is empty, no shell is involved, and the
// program is killed once it has closed its output, reached the limit or run
// out of time, and waited for. Whatever came before a failure; "" for a
// program that cannot be started. The one reader of a child's output: a
// host look-up in a child of its own (net/host_lookup) is the one other
// child that speaks through a pipe, and reads it between the turns of a
// wait instead. `whileWaiting`, when given, is called at each turn of the
// wait (a tenth of a second at most), so that the caller's ending signal or
// Ctrl-C acts at once rather than when the patience is over.
std::string ProgramOutput(const std::string& file, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds patience, std::size_t most,
                          const std::function<void()>& whileWaiting = {});

// Starts `file` with `arguments` (the first is the name it is given) and
// waits for it to end, running `beside` meanwhile when there is one.
ProgramEnding SpawnAndWait(const std::string& file, const std::vector<std::string>& arguments,
                           const BesideProgram& beside = {});

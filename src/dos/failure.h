// How the program ends early: the DOS runtime's failure convention.
//
// A failed file operation or heap request ends the program at once with the
// line "Runtime error NNN at SSSS:OOOO." on standard output and the code as
// exit status. Here the failure travels as an exception up to the entry
// point, so the terminal is always restored first and tests can check the
// status. Each failing operation has a fixed place SSSS:OOOO; the segment
// names the subsystem, the offset the operation (dos/failure_places.h).
#pragma once

#include <cstdint>
#include <string>

#include "dos/failure_places.h"

// Every DOS error code the program uses: those of the DOS services (the
// directory search, the program loader) and those the runtime reports.
namespace dos_error {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNotEnoughMemory = 8;  // a program too big to load
inline constexpr int kBadFormat = 11;
inline constexpr int kNoMoreFiles = 18;  // a directory search has ended
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kWriteProtected = 150;
inline constexpr int kGeneralFailure = 162;
inline constexpr int kHeapOverflow = 203;
}  // namespace dos_error

// Thrown to end the program with `status` once the stack has unwound. A
// non-empty `standardErrorLine` is written to standard error after the
// terminal has been given back (a launcher that could not be started).
struct ProgramEnd {
  int status;
  std::string standardErrorLine = {};
  std::string standardOutputText = {};  // written before the line, after the terminal is back
};

// Thrown for a failed operation: the runtime error line, plus words for
// people on standard error ("cannot read FSTARTER.INF: Is a directory").
struct RuntimeError {
  int code;
  FailurePlace place;
  std::string words;
};

[[noreturn]] void RaiseRuntimeError(int code, FailurePlace place, std::string words);

// Raises the runtime error for a failed system call: the DOS code of `err`
// and the words "<what>: <strerror(err)>".
[[noreturn]] void RaiseSystemError(int err, bool writing, FailurePlace place,
                                   const std::string& what);

// The DOS code for an errno value; `writing` tells a write from a read, since
// EIO on a write is a disk write error and on a read a device failure.
int DosCodeForErrno(int err, bool writing);

// "Runtime error 002 at 0001:0010." followed by carriage return, line feed.
std::string RuntimeErrorLine(int code, FailurePlace place);

/*
 * Turns a failure into a thrown RuntimeError: RaiseSystemError translates the errno and builds the
 * words, then RaiseRuntimeError logs and throws. RuntimeErrorLine formats the printed line from
 * code and place alone.
 */
#include "dos/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/trace_log.h"

void RaiseRuntimeError(int code, FailurePlace place, std::string words) {
  // Logged first, since the throw moves `words` away.
  TraceLog("runtime error %03d at %04X:%04X: %s", code, place.segment, place.offset, words.c_str());
  throw RuntimeError{code, place, std::move(words)};
}

void RaiseSystemError(int err, bool writing, FailurePlace place, const std::string& what) {
  RaiseRuntimeError(DosCodeForErrno(err, writing), place, what + ": " + std::strerror(err));
}

int DosCodeForErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case EBUSY:
      return dos_error::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos_error::kDiskWriteError;
    case EIO:
      return writing ? dos_error::kDiskWriteError : dos_error::kGeneralFailure;
    case EBADF:
      return dos_error::kFileNotOpen;
    case EROFS:
      return dos_error::kWriteProtected;
    case ENOMEM:
      return dos_error::kHeapOverflow;
    // An errno not listed above, 0 included, becomes 162 whether reading or writing.
    default:
      return dos_error::kGeneralFailure;
  }
}

std::string RuntimeErrorLine(int code, FailurePlace place) {
  char line[48];
  // The remainder keeps a code from 0 up to three digits (1002 would print as 002), so the line
  // takes 33 characters and fits the buffer with its NUL.
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code % 1000,
                static_cast<unsigned>(place.segment), static_cast<unsigned>(place.offset));
  return line;
}

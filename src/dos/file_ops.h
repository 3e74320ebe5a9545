// The file primitives by name, as fault injection arms them
// (dos/seams.h) and as each primitive asks whether a fault is armed for it
// (dos/fault_injection.h).
#pragma once

#include <cstdint>

enum class FileOp : std::uint8_t {
  Open,    // opening an existing file for reading
  Create,  // creating or emptying a file for writing
  Read,
  Write,
  Sync,  // fsync of a file or a directory
  Close,
  Rename,
  Remove,
  FindFirst,  // the start of a directory search
  Stat,       // reading a file's attributes
  Spawn,      // starting another program
  Chmod,      // setting a file's owner and permission bits
  // Reading every entry of a directory to find a name regardless of letter
  // case; a failure means the name is not found.
  ListDirectory,
  // Asking whether this user may write a file (the read-only test).
  Access,
  // Copying a file's access list and user attributes to its replacement.
  Attributes,
  MakeFolder,  // creating a folder
  Lock,        // opening a lock file or taking its lock
};

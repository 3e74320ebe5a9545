// The DOS file services, on a POSIX file system.
//
// Files are named as DOS names them: plain names in the current directory,
// matched regardless of letter case, since a game directory copied from DOS
// holds DUKE3D.CFG where the program asks for duke3d.cfg. An existing file
// keeps its own name; a file the program creates gets the name it asks for.
// Every failure raises the runtime error (platform/failure.h) at the place
// the caller names. All primitives pass through the fault injection seam.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"

// The name of the current directory's entry that matches `dosName`
// regardless of letter case (an exact match wins), or none.
std::optional<std::string> FindEntryIgnoringCase(std::string_view dosName);

// The name to use for `dosName`: the matching entry's own name, else `dosName`.
std::string ResolveDosName(std::string_view dosName);

enum class EntryKind { Missing, File, Directory, Other };
EntryKind KindOfEntry(const std::string& path);

struct DosFile {
  int fd = -1;
  std::string name;  // the name as it stands in the directory
  bool forWriting = false;
  bool IsOpen() const { return fd >= 0; }
};

// Opens an existing regular file read-only (close-on-exec); a directory,
// FIFO or device is refused with access denied.
DosFile OpenForReading(std::string_view dosName, FailurePlace place);

// Creates a file, or empties the existing one of that name, for writing.
DosFile CreateForWriting(std::string_view dosName, FailurePlace place);

// Writes all of `bytes`, retrying short writes.
void WriteBytes(DosFile& file, std::string_view bytes, FailurePlace place);

// Reads up to `size` bytes; 0 at the end of the file.
std::size_t ReadBytes(DosFile& file, char* buffer, std::size_t size, FailurePlace place);

void CloseFile(DosFile& file, FailurePlace place);

// Closes without reporting: for clean-up on a path that is already failing.
void CloseQuietly(DosFile& file);

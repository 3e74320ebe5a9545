// The DOS file services, on a POSIX file system.
//
// Files are named as DOS names them: plain names in the current directory,
// matched regardless of letter case, since a game directory copied from DOS
// holds DUKE3D.CFG where the program asks for duke3d.cfg. An existing file
// keeps its own name; a file the program creates gets the name it asks for.
// Every failure raises the runtime error (dos/failure.h) at the place
// the caller names. All primitives pass through the fault injection seam.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_names.h"
#include "dos/failure.h"

// The full path of the current directory, or none when the system cannot
// give it (removed, or a path longer than 4,095 bytes).
std::optional<std::string> CurrentDirectory();

enum class EntryKind { Missing, File, Directory, Other };
EntryKind KindOfEntry(const std::string& path);

// An open file. It closes itself, without reporting, when it goes out of
// scope still open: on a path that is already failing. A close whose failure
// matters is the explicit CloseFile with its failure place.
struct DosFile {
  int fd = -1;
  std::string name;  // the name as it stands in the directory
  bool forWriting = false;

  DosFile() = default;
  DosFile(std::string fileName, bool writing) : name(std::move(fileName)), forWriting(writing) {}
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();
  bool IsOpen() const { return fd >= 0; }
};

// Opens an existing regular file read-only (close-on-exec); a directory,
// FIFO or device is refused with access denied.
DosFile OpenForReading(std::string_view dosName, FailurePlace place);

// Creates a file, or empties the existing one of that name, for writing.
DosFile CreateForWriting(std::string_view dosName, FailurePlace place);

// Writes all of `bytes`, retrying short writes. A failure leaves the file
// open; the caller's DosFile closes it as the error unwinds.
void WriteBytes(DosFile& file, std::string_view bytes, FailurePlace place);

// Reads up to `size` bytes; 0 at the end of the file.
std::size_t ReadBytes(DosFile& file, char* buffer, std::size_t size, FailurePlace place);

// Closes the file; a failure raises the runtime error at `place`, with the
// file closed all the same.
void CloseFile(DosFile& file, FailurePlace place);

// The primitives of a safe replacement: a new file is written beside the old
// one under a temporary name, made durable, and renamed over it, so the old
// name always holds complete contents.

// Creates the file `name` (exactly that name) for writing, readable by its
// owner only; fails with "access denied" when an entry of that name exists.
DosFile CreateExclusive(std::string_view name, FailurePlace place);

// Gives `file` the permission bits (read, write, execute for owner, group
// and others) that `model` has. Nothing is changed when they agree already,
// so a file system that fixes the bits for all its files is never asked.
void CopyPermissionBits(const DosFile& model, DosFile& file, FailurePlace place);

// Waits until the file's contents are on the disk (fsync).
void SyncFile(DosFile& file, FailurePlace place);

// Renames `from` to `to`, replacing the file `to` in one step.
void ReplaceFile(const std::string& from, const std::string& to, FailurePlace place);

// Waits until the current directory's entries (a rename) are on the disk. A
// file system that cannot sync a directory counts as done.
void SyncCurrentDirectory(FailurePlace place);

// Removes the file `name`; false when that failed. For clean-up on a path
// that is already failing.
bool RemoveQuietly(const std::string& name);

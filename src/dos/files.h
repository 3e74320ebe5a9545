// The DOS file services, on a POSIX file system.
//
// Files are named as DOS names them: plain names in the current directory,
// matched regardless of letter case, since a game directory copied from DOS
// holds DUKE3D.CFG where the program asks for duke3d.cfg. An existing file
// keeps its own name; a file the program creates gets the name it asks for.
// Every failure raises the runtime error (dos/failure.h) at the place
// the caller names. All primitives pass through the fault injection seam.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dos/dos_names.h"
#include "dos/failure.h"
#include "dos/owned_descriptor.h"

// The full path of the current directory, or none when the system cannot
// give it (removed, or a path longer than 4,095 bytes).
std::optional<std::string> CurrentDirectory();

// Makes `path` the current directory: 0, or the errno of why not (the
// command line reports it and ends, since nothing has been touched yet).
int ChangeDirectory(const std::string& path);

enum class EntryKind { Missing, File, Directory, Other };
EntryKind KindOfEntry(const std::string& path);

// An open file. It closes itself, without reporting, when it goes out of
// scope still open: on a path that is already failing. A close whose failure
// matters is the explicit CloseFile with its failure place.
struct DosFile {
  OwnedDescriptor fd;
  std::string name;  // the name as it stands in the directory
  bool forWriting = false;
  // A file opened for reading: its size when it was opened.
  std::optional<std::uint64_t> sizeAtOpen;

  DosFile() = default;
  DosFile(std::string fileName, bool writing) : name(std::move(fileName)), forWriting(writing) {}
  bool IsOpen() const { return fd.IsOpen(); }
};

// Opens an existing regular file read-only (close-on-exec); a directory,
// FIFO or device is refused with access denied.
DosFile OpenForReading(std::string_view dosName, FailurePlace place);
// The same for a path taken as it stands, with no look-up of its name.
DosFile OpenPathForReading(const std::string& path, FailurePlace place);

// Creates a file, or empties the existing one of that name, for writing.
DosFile CreateForWriting(std::string_view dosName, FailurePlace place);

// Writes all of `bytes`, retrying short writes. A failure leaves the file
// open; the caller's DosFile closes it as the error unwinds.
void WriteBytes(DosFile& file, std::string_view bytes, FailurePlace place);

// Reads up to `size` bytes; 0 at the end of the file.
std::size_t ReadBytes(DosFile& file, char* buffer, std::size_t size, FailurePlace place);

// The file's bytes from where it stands to its end, at most `most` of them
// (a file that grows meanwhile, or a device that never ends, is cut there).
std::string ReadUpTo(DosFile& file, std::size_t most, FailurePlace place);

// The same into `room`, filled as far as the file goes: how many bytes came.
// For a reader that keeps the bytes in memory of its own, left as it was
// (not set to zeros first), since every byte it uses is written over.
std::size_t ReadInto(DosFile& file, std::span<char> room, FailurePlace place);

// The file's size: for a file opened for reading, when it was opened (its
// reader judges a file that shrank later by what it holds); else as the
// system gives it now; 0 when it does not.
std::uint64_t FileSize(const DosFile& file);

// Closes the file; a failure raises the runtime error at `place`, with the
// file closed all the same.
void CloseFile(DosFile& file, FailurePlace place);

// The primitives of a safe replacement: a new file is written beside the old
// one under a temporary name, made durable, and renamed over it, so the old
// name always holds complete contents.

// Creates the file `name` (exactly that name) for writing, with the
// permission bits `permissions` less the umask; fails with "access denied"
// when an entry of that name exists. A rewrite's file is its owner's alone
// until it is given the old file's permissions.
DosFile CreateExclusive(std::string_view name, FailurePlace place, unsigned permissions = 0600);

// Gives `file` the owner, the group and all the permission bits (setuid,
// setgid and sticky too) that `model` has, and on Linux its access list and
// user attributes (dos/extended_attributes.h). An owner the system will not
// give is left as it is, as editors do; a group it will not give is left too,
// and the group's bits then become those of others, so no stranger's group
// gains access. Nothing is changed where they agree already, so a file system
// that fixes owner or bits for all its files is never asked to change them.
void CopyOwnerAndPermissions(const DosFile& model, DosFile& file, FailurePlace place);

// Waits until the file's contents are on the disk (fsync; F_FULLFSYNC where
// there is one, as on macOS, since fsync there stops at the drive's cache).
void SyncFile(DosFile& file, FailurePlace place);

// Renames `from` to `to`, replacing the file `to` in one step.
void ReplaceFile(const std::string& from, const std::string& to, FailurePlace place);

// Waits until the entries of `folder` ("" or a path ending in '/'; "" is the
// current directory) are on the disk, after a rename. A file system that
// cannot sync a directory counts as done.
void SyncDirectory(const std::string& folder, FailurePlace place);

// The file a symbolic link `path` leads to, as an absolute path with every
// link resolved; none when `path` is not a link, or its chain ends nowhere
// (a dangling link, a loop), so that opening `path` gives that failure.
std::optional<std::string> LinkTarget(const std::string& path);

// Whether DOS would count the existing file as read-only: it has no write bit
// at all (root included: the attribute binds everyone on DOS), or this user
// may not write it. A missing file is not read-only.
bool IsReadOnlyFile(const std::string& path);

// Makes the folder `path` and each missing one above it, with the
// permissions `permissions` less the umask; one that exists is taken as it
// is. A folder that cannot be made raises the runtime error at `place`.
void MakeFolders(const std::string& path, FailurePlace place, unsigned permissions);

// Removes the file `name`: 0, or the errno of why not. For clean-up on a
// path that is already failing, or of what a killed run left.
int RemoveQuietly(const std::string& name);

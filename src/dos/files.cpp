#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dos/extended_attributes.h"
#include "dos/fault_injection.h"
#include "dos/path_parts.h"
#include "dos/trace_log.h"

namespace {

// ENOENT means "path not found" (3) when the directory part is missing,
// "file not found" (2) otherwise, as DOS tells them apart.
[[noreturn]] void RaiseFileError(int err, bool writing, FailurePlace place, const std::string& verb,
                                 const std::string& name) {
  int code = DosCodeForErrno(err, writing);
  const std::string folder = FolderOf(name);
  if (err == ENOENT && folder.size() > 1) {  // "/" is always there
    struct stat info {};
    const std::string withoutSlash = folder.substr(0, folder.size() - 1);
    if (stat(withoutSlash.c_str(), &info) != 0) code = dos_error::kPathNotFound;
  }
  RaiseRuntimeError(code, place, "cannot " + verb + " " + name + ": " + std::strerror(err));
}

// fsync on macOS hands the data to the drive, which may keep it in its cache
// past a power cut; F_FULLFSYNC waits until the drive has written it. A file
// system that cannot (some network ones) gets the plain fsync.
int FlushToDisk(int fd) {
#ifdef F_FULLFSYNC
  if (fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return fsync(fd);
}

// Creates `name` for writing (`how`: O_TRUNC to empty one that is there,
// O_EXCL to refuse it) with the permissions `mode` less the umask.
DosFile OpenForWriting(std::string name, int how, mode_t mode, FailurePlace place) {
  DosFile file(std::move(name), true);
  int err = InjectedFault(FileOp::Create);
  if (err == 0) {
    file.fd.Reset(open(file.name.c_str(), O_WRONLY | O_CREAT | how | O_CLOEXEC | O_NOCTTY, mode));
    if (!file.fd.IsOpen()) err = errno;
  }
  if (err != 0) RaiseFileError(err, true, place, "create", file.name);
  TraceLog("writing %s", file.name.c_str());
  return file;
}

}  // namespace

std::optional<std::string> CurrentDirectory() {
  std::array<char, 4096> directory{};
  if (getcwd(directory.data(), directory.size()) == nullptr) return std::nullopt;
  return std::string(directory.data());
}

int ChangeDirectory(const std::string& path) {
  TraceLog("changing to the directory %s", path.c_str());
  return chdir(path.c_str()) == 0 ? 0 : errno;
}

EntryKind KindOfEntry(const std::string& path) {
  struct stat info {};
  if (InjectedFault(FileOp::Stat) != 0 || stat(path.c_str(), &info) != 0) {
    return EntryKind::Missing;
  }
  if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
  if (S_ISREG(info.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

DosFile OpenForReading(std::string_view dosName, FailurePlace place) {
  return OpenPathForReading(ResolveDosName(dosName), place);
}

DosFile OpenPathForReading(const std::string& path, FailurePlace place) {
  DosFile file(path, false);
  int err = InjectedFault(FileOp::Open);
  if (err == 0) {
    // Non-blocking, so that a FIFO of that name cannot hang the program here.
    file.fd.Reset(open(file.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.fd.IsOpen()) err = errno;
  }
  // Only regular files are files to DOS: a directory, a FIFO or a device
  // (which could hang or never end) is refused.
  if (err == 0) {
    struct stat info {};
    if (fstat(file.fd.Get(), &info) != 0) {
      err = errno;
    } else if (!S_ISREG(info.st_mode)) {
      err = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
    } else {
      // O_NONBLOCK changes nothing for a regular file, so it stays: a
      // listing opens thousands, and two calls more for each were a third of
      // its system calls. The size is kept for FileSize.
      file.sizeAtOpen = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
  }
  if (err != 0) RaiseFileError(err, false, place, "read", file.name);
  TraceLog("reading %s", file.name.c_str());
  return file;
}

DosFile CreateForWriting(std::string_view dosName, FailurePlace place) {
  return OpenForWriting(ResolveDosName(dosName), O_TRUNC, 0666, place);
}

void WriteBytes(DosFile& file, std::string_view bytes, FailurePlace place) {
  while (!bytes.empty()) {
    int err = InjectedFault(FileOp::Write);
    ssize_t written = -1;
    if (err == 0) {
      written = write(file.fd.Get(), bytes.data(), bytes.size());
      if (written < 0) err = errno;
      if (written == 0) err = ENOSPC;
    }
    if (err == EINTR) continue;
    if (err != 0) RaiseFileError(err, true, place, "write", file.name);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::size_t ReadBytes(DosFile& file, char* buffer, std::size_t size, FailurePlace place) {
  for (;;) {
    int err = InjectedFault(FileOp::Read);
    ssize_t got = -1;
    if (err == 0) {
      got = read(file.fd.Get(), buffer, size);
      if (got < 0) err = errno;
    }
    if (err == EINTR) continue;
    if (err != 0) RaiseFileError(err, false, place, "read", file.name);
    return static_cast<std::size_t>(got);
  }
}

std::string ReadUpTo(DosFile& file, std::size_t most, FailurePlace place) {
  // Room for what the file holds now, grown as it turns out to hold more.
  constexpr std::size_t kFirstRoom = 1 << 12;
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(
                        std::max<std::uint64_t>(FileSize(file), kFirstRoom), most)),
                    '\0');
  std::size_t got = 0;
  for (;;) {
    got += ReadInto(file, std::span(bytes).subspan(got), place);
    if (got < bytes.size() || got == most) break;
    bytes.resize(std::min(most, 2 * got), '\0');
  }
  bytes.resize(got);
  return bytes;
}

std::size_t ReadInto(DosFile& file, std::span<char> room, FailurePlace place) {
  std::size_t got = 0;
  while (got < room.size()) {
    const std::size_t read = ReadBytes(file, room.data() + got, room.size() - got, place);
    if (read == 0) break;
    got += read;
  }
  return got;
}

std::uint64_t FileSize(const DosFile& file) {
  if (file.sizeAtOpen) return *file.sizeAtOpen;
  struct stat info {};
  if (fstat(file.fd.Get(), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

void CloseFile(DosFile& file, FailurePlace place) {
  int err = InjectedFault(FileOp::Close);
  // An injected failure leaves the descriptor to be closed all the same.
  const int fd = err == 0 ? file.fd.Release() : file.fd.Get();
  if (err == 0 && close(fd) != 0) err = errno;
  file.fd.Reset();
  if (err != 0 && err != EINTR) RaiseFileError(err, file.forWriting, place, "close", file.name);
}

DosFile CreateExclusive(std::string_view name, FailurePlace place, unsigned permissions) {
  return OpenForWriting(std::string(name), O_EXCL, static_cast<mode_t>(permissions), place);
}

namespace {

// fchown that counts a refusal (EPERM: not ours to give) as no change.
// False when the ids could not be given; `err` holds any other failure.
bool GiveIds(int fd, uid_t owner, gid_t group, int& err) {
  if (fchown(fd, owner, group) == 0) return true;
  if (errno != EPERM) err = errno;
  return false;
}

}  // namespace

void CopyOwnerAndPermissions(const DosFile& model, DosFile& file, FailurePlace place) {
  constexpr mode_t kPermissionBits = 07777;
  int err = InjectedFault(FileOp::Chmod);
  struct stat want {};
  struct stat have {};
  if (err == 0 && (fstat(model.fd.Get(), &want) != 0 || fstat(file.fd.Get(), &have) != 0))
    err = errno;
  mode_t mode = want.st_mode & kPermissionBits;
  // Owner and group before the bits: a change of owner clears setuid and
  // setgid, which the bits then give back.
  if (err == 0 && want.st_uid != have.st_uid &&
      GiveIds(file.fd.Get(), want.st_uid, want.st_gid, err)) {
    have.st_gid = want.st_gid;
  }
  if (err == 0 && want.st_gid != have.st_gid &&
      !GiveIds(file.fd.Get(), static_cast<uid_t>(-1), want.st_gid, err)) {
    mode = (mode & ~static_cast<mode_t>(S_ISGID | 070)) | ((mode & 07) << 3);
  }
  if (err != 0) RaiseFileError(err, true, place, "set the owner and permissions of", file.name);
  // The access list before the bits: setting it sets the group bits to its
  // mask, and the bits then narrow that mask when the group was not given.
  err = CopyAccessListAndUserAttributes(model.fd.Get(), file.fd.Get());
  if (err == 0 && fstat(file.fd.Get(), &have) != 0) err = errno;
  if (err != 0) {
    RaiseFileError(err, true, place, "copy the access list and attributes to", file.name);
  }
  if (mode != (have.st_mode & kPermissionBits) && fchmod(file.fd.Get(), mode) != 0) {
    RaiseFileError(errno, true, place, "set the owner and permissions of", file.name);
  }
}

void SyncFile(DosFile& file, FailurePlace place) {
  int err = InjectedFault(FileOp::Sync);
  while (err == 0 && FlushToDisk(file.fd.Get()) != 0) {
    if (errno != EINTR) err = errno;
  }
  if (err != 0) RaiseFileError(err, true, place, "write", file.name);
}

void ReplaceFile(const std::string& from, const std::string& to, FailurePlace place) {
  int err = InjectedFault(FileOp::Rename);
  if (err == 0 && rename(from.c_str(), to.c_str()) != 0) err = errno;
  if (err != 0) {
    RaiseFileError(err, true, place, "rename " + from + " to", to);
  }
  TraceLog("renamed %s to %s", from.c_str(), to.c_str());
}

void SyncDirectory(const std::string& folder, FailurePlace place) {
  int err = InjectedFault(FileOp::Sync);
  OwnedDescriptor directory;
  if (err == 0) {
    directory.Reset(
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.IsOpen()) err = errno;
  }
  while (err == 0 && FlushToDisk(directory.Get()) != 0) {
    if (errno != EINTR) err = errno;
  }
  directory.Reset();
  // Some file systems cannot sync a directory at all; the rename stands.
  // EOPNOTSUPP is ENOTSUP on Linux but not on macOS, hence no switch.
  if (err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS) err = 0;
  if (err != 0) {
    RaiseSystemError(err, true, place,
                     folder.empty() ? "cannot write the game directory" : "cannot write " + folder);
  }
}

std::optional<std::string> LinkTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string target(resolved);
  free(resolved);
  return target;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // As the effective user: the one that will open the file. A read-only file
  // system is not this file's attribute; the rewrite reports it where it fails.
  int err = InjectedFault(FileOp::Access);
  if (err == 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) err = errno;
  return err == EACCES || err == EPERM;
}

void MakeFolders(const std::string& path, FailurePlace place, unsigned permissions) {
  for (std::size_t end = 0; end < path.size();) {
    end = std::min(path.find('/', end + 1), path.size());
    const std::string part = path.substr(0, end);
    if (part.back() == '/') continue;  // "a//b"
    int err = InjectedFault(FileOp::MakeFolder);
    if (err == 0 && mkdir(part.c_str(), static_cast<mode_t>(permissions)) == 0) {
      TraceLog("made the folder %s", part.c_str());
    } else if (err == 0 && errno != EEXIST) {
      err = errno;
    }
    if (err != 0) RaiseSystemError(err, true, place, "cannot make the folder " + part);
  }
}

int RemoveQuietly(const std::string& name) {
  int err = InjectedFault(FileOp::Remove);
  if (err == 0 && unlink(name.c_str()) != 0) err = errno;
  TraceLog("removing %s: %s", name.c_str(), err == 0 ? "done" : std::strerror(err));
  return err;
}

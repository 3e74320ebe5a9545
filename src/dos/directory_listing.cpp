/*
 * Walks a directory one entry at a time, in one of two builds. The first pulls batches of kernel
 * records into the object's own buffer and steps through them by each record's length; the other
 * leaves the buffering to readdir. Either way a failed open is kept in error_, and Next then
 * returns nullptr.
 */
#include "dos/directory_listing.h"

#include <cerrno>

#ifdef FSTARTER_LISTING_WITH_GETDENTS
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {
// The kernel's record, as getdents64 writes it.
struct KernelEntry {
  std::uint64_t inode;
  std::int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};
}  // namespace

DirectoryListing::DirectoryListing(const std::string& path) {
  fd_.Reset(open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd_.IsOpen()) error_ = errno;
}

DirectoryListing::~DirectoryListing() = default;

int DirectoryListing::Descriptor() const {
  return fd_.Get();
}

const char* DirectoryListing::Next(unsigned char& type) {
  if (!fd_.IsOpen()) return nullptr;
  if (at_ >= end_) {
    // The system call itself: glibc names its wrapper only from 2.30 on.
    long got;
    do {
      got = syscall(SYS_getdents64, fd_.Get(), buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return nullptr;
    at_ = 0;
    end_ = static_cast<std::size_t>(got);
  }
  KernelEntry entry;
  // Copies the 19 bytes before the name (8 + 8 + 2 + 1) into an aligned struct. The name itself
  // stays in buffer_, so the pointer returned lasts only until a later call refills it.
  std::memcpy(&entry, buffer_ + at_, offsetof(KernelEntry, name));
  const char* name = buffer_ + at_ + offsetof(KernelEntry, name);
  at_ += entry.length;
  type = entry.type;
  return name;
}

#else

DirectoryListing::DirectoryListing(const std::string& path) {
  listing_ = opendir(path.empty() ? "." : path.c_str());
  if (listing_ == nullptr) error_ = errno;
}

DirectoryListing::~DirectoryListing() {
  if (listing_ != nullptr) closedir(listing_);
}

int DirectoryListing::Descriptor() const {
  // The descriptor belongs to the stream and closedir closes it, so callers must not.
  return listing_ != nullptr ? dirfd(listing_) : -1;
}

const char* DirectoryListing::Next(unsigned char& type) {
  if (listing_ == nullptr) return nullptr;
  const dirent* entry = readdir(listing_);
  if (entry == nullptr) return nullptr;
  type = entry->d_type;
  return entry->d_name;
}

#endif

// One pass over the entries of a directory: the directory search's and every
// other listing's (dos/folder_listing.h).
//
// On Linux the entries are read with getdents64 into a buffer inside the
// listing (on the caller's stack), not into the C library's: readdir's
// 32 KB buffer on the heap was a sixth of the program's peak heap. getdents64
// is not POSIX: elsewhere the listing is opendir and readdir, which cost that
// buffer (or the system's equivalent) and nothing else.
#pragma once

#include <cstddef>
#include <string>

#include "dos/owned_descriptor.h"

#if defined(__linux__)
#define FSTARTER_LISTING_WITH_GETDENTS 1
#else
#include <dirent.h>
#endif

class DirectoryListing {
 public:
  // Opens `path` ("" is the current directory); Error() tells why not.
  explicit DirectoryListing(const std::string& path);
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  bool IsOpen() const { return error_ == 0; }
  int Error() const { return error_; }
  // The open directory, for fstatat and fstat.
  int Descriptor() const;

  // The next entry's name, with its type as dirent's d_type gives it
  // (DT_UNKNOWN where the file system does not tell), or nullptr at the end
  // or on a failure to read further.
  const char* Next(unsigned char& type);

 private:
  int error_ = 0;
#ifdef FSTARTER_LISTING_WITH_GETDENTS
  OwnedDescriptor fd_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  alignas(8) char buffer_[16384];
#else
  DIR* listing_ = nullptr;
#endif
};

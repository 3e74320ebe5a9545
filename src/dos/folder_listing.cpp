#include "dos/folder_listing.h"

#include <dirent.h>

#include <cerrno>

#include "dos/fault_injection.h"

int ListFolder(const std::string& folder, const std::function<bool(std::string_view)>& take) {
  if (const int err = InjectedFault(FileOp::ListDirectory); err != 0) return err;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return errno;
  while (const dirent* entry = readdir(listing)) {
    if (!take(entry->d_name)) break;
  }
  closedir(listing);
  return 0;
}

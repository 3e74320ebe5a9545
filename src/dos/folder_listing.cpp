/*
 * Passes a folder's names one by one to a callback; an early stop by the callback returns 0, as
 * reaching the end does.
 */
#include "dos/folder_listing.h"

#include "dos/directory_listing.h"
#include "dos/fault_injection.h"

int ListFolder(const std::string& folder, const std::function<bool(std::string_view)>& take) {
  if (const int err = InjectedFault(FileOp::ListDirectory); err != 0) return err;
  DirectoryListing listing(folder);
  if (!listing.IsOpen()) return listing.Error();
  unsigned char type = 0;
  while (const char* name = listing.Next(type)) {
    if (!take(name)) break;
  }
  return 0;
}

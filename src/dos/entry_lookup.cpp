/*
 * Asks the file system first; only when the simulation is on and the answer is ENOENT does it list
 * the folder for the name in another case and ask again.
 */
#include "dos/entry_lookup.h"

#include <dirent.h>

#include <cerrno>

#include "dos/dos_letter_case.h"
#include "dos/path_parts.h"
#include "dos/seams.h"

namespace {
bool ignoringCase = false;
}  // namespace

int LookUpEntry(const std::string& path, struct stat& info, bool follow) {
  const int found = follow ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  if (found == 0 || !ignoringCase || errno != ENOENT) return found;
  const std::string folder = FolderOf(path);
  const std::string name(BaseName(path));
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return found;
  std::string stored;
  while (const dirent* entry = readdir(listing)) {
    if (SameDosName(entry->d_name, name)) {
      stored = entry->d_name;
      break;
    }
  }
  closedir(listing);
  if (stored.empty()) {
    // The listing calls may have changed errno, which callers read.
    errno = ENOENT;
    return -1;
  }
  // A dangling link being followed also gets here, and fails with ENOENT again.
  const std::string storedPath = folder + stored;
  return follow ? stat(storedPath.c_str(), &info) : lstat(storedPath.c_str(), &info);
}

void SimulateCaseInsensitiveLookUp(bool on) {
  ignoringCase = on;
}

/*
 * Makes a path's folders from the top down, so that each parent exists before its child.
 */
#include "dos/folder_creation.h"

#include <sys/stat.h>

#include <cerrno>

#include "dos/fault_injection.h"
#include "dos/file_ops.h"
#include "dos/files.h"

void CreateFolders(const std::string& path, FailurePlace place) {
  // Starting at 1 skips a leading slash; "maps/NET/" gives "maps", then "maps/NET".
  for (std::size_t end = path.find('/', 1); end != std::string::npos;
       end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (KindOfEntry(folder) == EntryKind::Directory) continue;
    if (const int err = InjectedFault(FileOp::Create); err != 0) {
      RaiseSystemError(err, true, place, "cannot create " + folder);
    }
    // EEXIST passes, since another program may just have made the folder; the check below refuses
    // a non-folder.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
      RaiseSystemError(errno, true, place, "cannot create " + folder);
    }
    if (KindOfEntry(folder) != EntryKind::Directory) {
      RaiseSystemError(ENOTDIR, true, place, "cannot create " + folder);
    }
  }
}

#include "dos/durable_replace.h"

void ReplaceDurably(DosFile& temp, const std::string& path, const std::string& folder,
                    const ReplaceSteps& steps, const std::function<void()>& write) {
  bool replaced = false;
  try {
    write();
    // A full disk may show only when the data reach it.
    SyncFile(temp, steps.syncTemp);
    CloseFile(temp, steps.closeTemp);
    ReplaceFile(temp.name, path, steps.rename);
    replaced = true;
    SyncDirectory(folder, steps.syncFolder);
  } catch (RuntimeError& failure) {
    // An open file closes itself as the error leaves.
    if (!replaced && RemoveQuietly(temp.name) != 0) {
      failure.words += "; " + temp.name + " could not be removed";
    }
    throw;
  }
}

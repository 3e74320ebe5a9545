// The one way a file is replaced by new contents: they are written whole
// under a temporary name beside it, flushed to the disk, and renamed over it
// in one step, then the folder is flushed, so that at every instant (a power
// cut included) the file holds either its complete old or its complete new
// contents, and a run that fails leaves no temporary file behind.
#pragma once

#include <functional>
#include <string>

#include "dos/failure.h"
#include "dos/files.h"

// Where each step after the writing fails.
struct ReplaceSteps {
  FailurePlace syncTemp;    // flushing the new contents to the disk
  FailurePlace closeTemp;   // closing the temporary file
  FailurePlace rename;      // renaming it over the file
  FailurePlace syncFolder;  // flushing the folder: the file holds the new contents already
};

// `temp`, just created (CreateExclusive) in `folder` ("" or a path ending in
// '/'), becomes the file `path`: `write` puts the contents in it, then the
// steps follow. A failure before the rename removes the temporary file (the
// error says so when that fails too) and raises the failure on; one after it
// leaves the new contents in place.
void ReplaceDurably(DosFile& temp, const std::string& path, const std::string& folder,
                    const ReplaceSteps& steps, const std::function<void()>& write);

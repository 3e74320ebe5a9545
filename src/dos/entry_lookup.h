// How the name look-up asks the file system about one entry (lstat, stat),
// through one seam, so that tests can play a file system that ignores letter
// case (APFS as macOS formats it, FAT), which cannot be mounted where the
// tests run (SimulateCaseInsensitiveLookUp, dos/seams.h). The simulation answers as such a file
// system does: an entry is found under any case of its name, and the listing still shows it as
// stored.
#pragma once

#include <sys/stat.h>

#include <string>

// lstat (`follow` false) or stat of `path`: 0, or -1 with errno set.
int LookUpEntry(const std::string& path, struct stat& info, bool follow);

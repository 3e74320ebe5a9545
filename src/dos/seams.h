// The test hooks of the layer that stands in for MS-DOS, in one place: each
// is off at start and the program never turns one on. ResetDosSeams puts
// every one back, and with them what the layer keeps between calls, so a
// test that ends half-way leaves nothing for the next.
//
// Fault injection: the n-th call of one file operation fails with a real
// errno, to check that every failure is caught and leaves the user's files
// whole. The look-up simulation: the name look-up plays a file system that
// ignores letter case (APFS as macOS formats it, FAT), which cannot be
// mounted where the tests run. The heap limit: a DOS heap that is full.
// The stream capture: both standard streams go to a test's strings.
#pragma once

#include <cstddef>
#include <string>

#include "dos/file_ops.h"

// In place of an errno: the process is killed (SIGKILL) at that call, to
// check what a kill or a power cut at that moment leaves on the disk.
inline constexpr int kKillProcessFault = -9;

// The `skip`+1-th call of `op` from now on fails with `err` (once).
void InjectFault(FileOp op, int err, int skip = 0);
void ClearInjectedFaults();

// How many armed faults have not struck yet.
std::size_t ArmedFaultCount();

// Whether LookUpEntry (dos/entry_lookup.h) finds an entry under any case of
// its last component, as such a file system does; the listing still shows
// it as stored.
void SimulateCaseInsensitiveLookUp(bool on);

// A request that would take the heap arena beyond `bytes` in use fails.
void SetHeapLimit(std::size_t bytes);

// Gives every chunk of the heap arena back to the system and lifts the limit.
void ResetHeapArena();

struct CapturedStreams {
  std::string output;
  std::string error;
};

// While set, both standard streams are appended here instead of written out.
void CaptureStandardStreams(CapturedStreams* capture);

// Ends a directory search a test left open (dos/directory_search.h).
void ResetDirectorySearch();

// No fault armed, the look-up as the system gives it, the heap arena empty
// and unlimited, no directory search open, no trace (dos/trace_log.h) open. The capture is left as
// it is: a test's game directory (TempGameDir) sets and clears it around the reset.
void ResetDosSeams();

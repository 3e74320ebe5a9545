// Fault injection for the file seam: tests make the n-th call of one file
// operation fail with a real errno, to check that every failure is caught and
// leaves the user's files whole. Off unless a test arms it (dos/seams.h).
#pragma once

#include "dos/file_ops.h"

// Called by every file primitive before it acts: the errno to fail with, or 0.
int InjectedFault(FileOp op);

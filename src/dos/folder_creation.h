// Creating a folder where the program keeps a file it was given (a map
// fetched from a host's lobby), through the fault injection seam as every
// file primitive.
#pragma once

#include <string>

#include "dos/failure.h"

// Creates each missing folder of `path` ("maps/NET/": a path of names
// ending in '/'), readable by all; raises the runtime error at `place` when
// one cannot be made, or a name in it is not a folder.
void CreateFolders(const std::string& path, FailurePlace place);

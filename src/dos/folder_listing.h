// Reading the names in a folder, as the case-insensitive look-up, the map
// folder's long names and the reason a map folder cannot be searched do:
// one listing, through the fault injection seam (FileOp::ListDirectory), so
// that a test can make any of them fail.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Calls `take` with each name in `folder` (a path, "" or ending in '/' or
// not; "" is the current directory), "." and ".." included, in the order
// the system lists them, until `take` returns false. 0, or the errno of a
// folder that cannot be listed.
int ListFolder(const std::string& folder, const std::function<bool(std::string_view)>& take);

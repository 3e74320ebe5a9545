// The two parts of a path as this system splits it: the folder, up to and
// including its last '/', and the name after that. A DOS name's backslash is
// no separator here: MapPath's rules (match/map_path.h) take it apart.
#pragma once

#include <string>
#include <string_view>

// "maps/E1L1.MAP" is "maps/" and "E1L1.MAP"; a plain name has the folder ""
// (the current directory).
std::string FolderOf(std::string_view path);
std::string_view BaseName(std::string_view path);

// The program's version, as the main screen's title, the settings file's
// header, the farewell line and --version show it. It is the project's
// version in CMakeLists.txt, the one place it is written.
#pragma once

#include <string>
#include <string_view>

extern const std::string_view VersionText;

// "You have been using FragStart'er v1.12 by Ansgar Wellmut" and a line end.
std::string FarewellLine();

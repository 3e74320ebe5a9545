// The program's version, as the main screen's title, the settings file's
// header and the farewell line show it.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view VersionText = "1.12";

// "You have been using FragStart'er v1.12 by Ansgar Wellmut" and a line end.
std::string FarewellLine();

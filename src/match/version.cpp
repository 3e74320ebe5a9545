/*
 * Takes the version text from the build's macro and puts it into the farewell line.
 */
#include "match/version.h"

#ifndef FSTARTER_VERSION
#error "FSTARTER_VERSION is set by CMakeLists.txt from the project's version"
#endif

const std::string_view VersionText = FSTARTER_VERSION;

std::string FarewellLine() {
  return "You have been using FragStart'er v" + std::string(VersionText) + " by Ansgar Wellmut\r\n";
}

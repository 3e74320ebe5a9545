#include "match/version.h"

std::string FarewellLine() {
  return "You have been using FragStart'er v" + std::string(VersionText) + " by Ansgar Wellmut\r\n";
}

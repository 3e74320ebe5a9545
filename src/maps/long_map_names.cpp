/*
 * Finds map files in MapPath's folder whose names DOS cannot show, and words what is wrong with
 * such a name. LongMapNames filters the folder's listing through IsLongMapName.
 */
#include "maps/long_map_names.h"

#include <algorithm>

#include "dos/directory_search.h"
#include "dos/dos_letter_case.h"
#include "dos/dos_names.h"
#include "dos/folder_listing.h"
#include "match/map_path.h"
#include "match/match_settings.h"

bool IsLongMapName(std::string_view name) {
  // The length test comes first, as it keeps size() - 4 from wrapping on short names; a bare
  // ".map" is left out too.
  return name.size() > 4 && SameDosName(name.substr(name.size() - 4), ".map") && !IsDosName(name);
}

// Expects a name that already failed IsDosName, as "too long" is simply what remains:
// "mybiglevel.map" has one dot and plain letters, but ten before the dot.
std::string DosNameFault(std::string_view name) {
  if (std::count(name.begin(), name.end(), '.') > 1) return "more than one dot";
  const bool refused = std::any_of(name.begin(), name.end(), [](char c) {
    return c != '.' && IsForbiddenInName(static_cast<unsigned char>(DosUpper(c)));
  });
  return refused ? "a character DOS does not take" : "too long";
}

std::vector<std::string> LongMapNames() {
  const std::string mapPath = MatchSettings.MapPath.str();
  const std::string_view prefix = MapNamePrefix(mapPath);
  const std::string folder = DirectoryAsNamedOnDisk(MapFolderPart(mapPath));
  std::vector<std::string> names;
  // A folder that cannot be listed holds no long names to warn of.
  ListFolder(folder, [&](std::string_view name) {
    if (IsLongMapName(name) && name.size() >= prefix.size() &&
        SameDosName(name.substr(0, prefix.size()), prefix)) {
      names.emplace_back(name);
    }
    return true;
  });
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return DosNameBefore(a, b); });
  return names;
}

#include "match/map_path.h"

#include <algorithm>

#include "dos/directory_search.h"
#include "match/match_settings.h"

namespace {
constexpr std::string_view kMapWildcard = "*.map";
constexpr std::string_view kMapSwitch = " /map ";
}  // namespace

std::string_view MapFolderPart(std::string_view mapPath) {
  const std::size_t last = mapPath.find_last_of("/\\");
  return last == std::string_view::npos ? std::string_view{} : mapPath.substr(0, last + 1);
}

std::string_view MapNamePrefix(std::string_view mapPath) {
  return mapPath.substr(MapFolderPart(mapPath).size());
}

BoundedText<12> MapPathFromSetting(std::string_view value) {
  // MapPath is used as a text here and as a C string by the directory search
  // and the system: cut at a NUL, both read the same path.
  BoundedText<12> path(value.substr(0, value.find('\0')));
  // A value written for DOS ("MAPS\") already ends in its separator.
  const bool namesFolderOnly = !path.empty() && path.view().find('/') == std::string_view::npos &&
                               path.view().back() != '\\';
  if (namesFolderOnly) path.Append('/');
  return path;
}

std::string MapSearchPattern() {
  return MatchSettings.MapPath.str() + std::string(kMapWildcard);
}

std::string UserMapSwitch(MapPathForm form) {
  std::string folder = DirectoryAsNamedOnDisk(MapFolderPart(MatchSettings.MapPath.view()));
  if (form == MapPathForm::Dos) std::replace(folder.begin(), folder.end(), '/', '\\');
  return std::string(kMapSwitch) + folder + MatchSettings.SelectedMap.str();
}

std::string UserMapFile(std::string_view name) {
  return UserMapFolder() + std::string(name);
}

std::string UserMapFolder() {
  return DirectoryAsNamedOnDisk(MapFolderPart(MatchSettings.MapPath.view()));
}

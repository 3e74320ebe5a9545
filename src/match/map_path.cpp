#include "match/map_path.h"

#include "match/match_settings.h"

namespace {
constexpr std::string_view kMapWildcard = "*.map";
constexpr std::string_view kMapSwitch = " /map ";
}  // namespace

BoundedText<12> MapPathFromSetting(std::string_view value) {
  BoundedText<12> path(value);
  if (!path.empty() && path.view().find('/') == std::string_view::npos) path.Append('/');
  return path;
}

std::string MapSearchPattern() {
  return MatchSettings.MapPath.str() + std::string(kMapWildcard);
}

std::string UserMapSwitch() {
  return std::string(kMapSwitch) + MatchSettings.MapPath.str() + MatchSettings.SelectedMap.str();
}

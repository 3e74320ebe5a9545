#include "maps/map_list.h"

#include "console/console.h"

MapListRecord MapList;

namespace {
MapEntry sentinelEntry;
}

void BuildMapList() {
  ClearScreen();
  sentinelEntry = MapEntry{NoMapSentinel, nullptr, nullptr};
  MapList.FirstMap = &sentinelEntry;
  MapList.MapCursor = &sentinelEntry;
}

void ResetMapList() {
  MapList = MapListRecord{};
}

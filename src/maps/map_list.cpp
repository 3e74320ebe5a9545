#include "maps/map_list.h"

#include <cstring>
#include <string>

#include "dos/directory_search.h"
#include "dos/failure.h"
#include "dos/heap_arena.h"
#include "match/map_path.h"

MapListRecord MapList;

namespace {

using failure_place::kMapEntry;
using failure_place::kPatternBuffer;

// The entry's name from the find record's 13-character name field: cut to
// the 12 characters a name holds, then at the first zero, since what stands
// behind it is left from a longer name found before.
BoundedText<12> NameFromField(const FindFileRecord& record) {
  const std::string_view field(record.name.data(), record.name.size());
  const std::string_view kept = field.substr(0, 12);
  return kept.substr(0, kept.find('\0'));
}

}  // namespace

void BuildMapList() {
  MapList.FirstMap = nullptr;
  const std::string pattern = MapSearchPattern();
  auto* patternBuffer =
      static_cast<char*>(AllocateFromHeap(pattern.size() + 1, alignof(char), kPatternBuffer));
  std::memcpy(patternBuffer, pattern.c_str(), pattern.size() + 1);

  FindFileRecord record;
  int result = FindFirst(patternBuffer, file_attribute::kAll, record);
  if (result != 0) {
    MapEntry* sentinel = NewOnHeap<MapEntry>(kMapEntry);
    sentinel->Name = NoMapSentinel;
    MapList.FirstMap = sentinel;
    MapList.MapCursor = sentinel;
    return;
  }
  MapEntry* last = nullptr;
  while (result == 0) {
    MapEntry* entry = NewOnHeap<MapEntry>(kMapEntry);
    if (MapList.FirstMap == nullptr) {
      MapList.FirstMap = entry;
    } else {
      last->Next = entry;
      entry->Prev = last;
    }
    last = entry;
    MapList.MapCursor = entry;
    entry->Name = NameFromField(record);
    result = FindNext(record);
  }
  MapList.MapCursor = MapList.FirstMap;
}

void ResetMapList() {
  MapList = MapListRecord{};
}

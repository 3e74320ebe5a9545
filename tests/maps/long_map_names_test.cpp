// What keeps a map's name from being a DOS 8.3 name, as the listing and
// --show-map name it.
#include "maps/long_map_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LongMapNames, TheFaultOfANameIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"my_big_level.map", "too long"},
      {"ROOM.MAPX", "too long"},
      {"l.o.t.s.map", "more than one dot"},
      {"a b.map", "a character DOS does not take"},
      {"c+c.map", "a character DOS does not take"},
      {"a..map", "more than one dot"},
  };
  for (const auto& [name, fault] : cases) EXPECT_EQ(DosNameFault(name), fault) << name;
  EXPECT_TRUE(IsLongMapName("l.o.t.s.map"));
  EXPECT_TRUE(IsLongMapName("a b.map"));
  EXPECT_FALSE(IsLongMapName("ROOM.MAP"));
}

}  // namespace

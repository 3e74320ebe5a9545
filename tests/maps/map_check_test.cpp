// The check of the chosen map before the launch: for the DOS launcher, maps
// whose names differ from the chosen one only in case, which DOSBox cannot
// tell apart; after the line about a map that does not suit the match.
#include "maps/map_check.h"

#include <gtest/gtest.h>

#include <string>

#include "match/match_settings.h"
#include "support/map_builder.h"
#include "support/temp_game_dir.h"

namespace {

struct TwinCase {
  const char* chosen;
  MapPathForm launcher;
  std::string lines;
};

TEST(ChosenMapCheck, NamesTheTwinsDosBoxCannotTellApart) {
  TempGameDir dir;
  SetStartValues();
  MatchSettings.MapPath = "maps/";
  dir.MakeDirectory("maps");
  for (const char* name :
       {"LOBBY.MAP", "Lobby.Map", "lobby.map", "ARENA.MAP", "arena.map", "ROOM.MAP", "cut.map"}) {
    dir.WriteFile("maps/" + std::string(name), MapForEveryMatch());
  }
  dir.WriteFile("maps/CUT.MAP", SquareRoom().Bytes().substr(0, 40));
  const std::string kDosBox = "; DOSBox ignores letter case, so the game may load ";
  const TwinCase cases[] = {
      {"lobby.map", MapPathForm::Dos,
       "fstarter: warning: lobby.map: the map folder also holds LOBBY.MAP and Lobby.Map" + kDosBox +
           "one of them instead\n"},
      {"ARENA.MAP", MapPathForm::Dos,
       "fstarter: warning: ARENA.MAP: the map folder also holds arena.map" + kDosBox +
           "that one instead\n"},
      // A native launcher opens the name it is given.
      {"lobby.map", MapPathForm::Native, ""},
      {"ROOM.MAP", MapPathForm::Dos, ""},
      {"CUT.MAP", MapPathForm::Dos,
       "fstarter: warning: CUT.MAP: truncated: ends in the sectors; the game may not load it\n"
       "fstarter: warning: CUT.MAP: the map folder also holds cut.map" +
           kDosBox + "that one instead\n"},
  };
  for (const TwinCase& c : cases) {
    MatchSettings.SelectedMap = c.chosen;
    EXPECT_EQ(ChosenMapProblem(c.launcher), c.lines)
        << c.chosen << (c.launcher == MapPathForm::Dos ? " in DOSBox" : " natively");
  }
}

}  // namespace

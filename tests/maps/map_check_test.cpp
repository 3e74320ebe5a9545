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
       "fstarter: warning: CUT.MAP: will not start: truncated: ends in the sectors\n"
       "fstarter: warning: CUT.MAP: the map folder also holds cut.map" +
           kDosBox + "that one instead\n"},
  };
  for (const TwinCase& c : cases) {
    MatchSettings.SelectedMap = c.chosen;
    EXPECT_EQ(ChosenMapProblem(c.launcher), c.lines)
        << c.chosen << (c.launcher == MapPathForm::Dos ? " in DOSBox" : " natively");
  }
}

struct FitCase {
  int deathmatch;
  int cooperative;
  bool cooperativeMatch;
  int players;
  std::string line;
};

// The starts of the kind the match counts against the players chosen, in
// the words the map panel and --show-map use.
TEST(ChosenMapCheck, SaysWhenTheStartsDoNotSuitTheMatch) {
  TempGameDir dir;
  SetStartValues();
  MatchSettings.MapPath = "maps/";
  MatchSettings.SelectedMap = "ROOM.MAP";
  dir.MakeDirectory("maps");
  const std::string kRoom = "fstarter: warning: ROOM.MAP has ";
  const FitCase cases[] = {
      {0, 5, false, 2, kRoom + "0 deathmatch starts: enough for 1 player, not 2\n"},
      {1, 5, false, 4, kRoom + "1 deathmatch start: enough for 2 players, not 4\n"},
      // Both co-operative starts are within 256 units of player 1's.
      {5, 2, true, 4,
       kRoom + "2 co-operative starts, 1 place for 3: enough for 3 players, not 4\n"},
      {16, 0, false, 2,
       "fstarter: warning: ROOM.MAP: will not start: too many player sprites (16 deathmatch "
       "starts and player 1's; the game takes 16)\n"},
      {16, 2, true, 3, ""},
      {3, 3, false, 5, kRoom + "3 deathmatch starts: enough for 4 players, not 5\n"},
      {3, 0, false, 4, ""},
      {0, 7, true, 8, ""},
  };
  for (const FitCase& c : cases) {
    MapBuilder map = SquareRoom();
    map.Starts(c.deathmatch, c.cooperative);
    dir.WriteFile("maps/ROOM.MAP", map.Bytes());
    MatchSettings.OptionValue[kStandardDmItem] = c.cooperativeMatch ? 0 : 1;
    MatchSettings.OptionValue[kCoOperativeItem] = c.cooperativeMatch ? 1 : 0;
    MatchSettings.OptionValue[kPlayersItem] = static_cast<std::uint8_t>(c.players);
    EXPECT_EQ(ChosenMapProblem(MapPathForm::Native), c.line)
        << c.deathmatch << " DM, " << c.cooperative << " co-op, " << c.players << " players";
  }
}

}  // namespace

// The main screen: the double-lined box of match options (DrawMainScreen)
// and the values of the match settings inside it (DrawValues).
//
// Draws: the frame at columns 18..62, rows 1..24, with its title and key
// legend; the values inside it, the current item highlighted, and beside the
// screen, when the device has room, the panel of the chosen map
// (screens/map_panel.h), nothing when none is chosen. Neither clears
// anything beyond what it writes.
// Reads: no keys.
// Leaves: LastKey as it was.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "match/network_settings.h"

// The column of the values of items 1..12, three characters wide, and of
// the player's name.
inline constexpr int kValueColumn = 57;
inline constexpr int kNameColumn = 49;

// Screen rows of items 1..13 and, at 14, of the User Map line.
inline constexpr std::array<int, 15> ItemRow = {0,  2,  4,  6,  8,  10, 12, 13,
                                                14, 15, 17, 18, 19, 21, 23};

inline constexpr std::array<std::string_view, 4> EpisodeNames = {
    "", "L.A. Meltdown   ", "Lunar Apocalypse", "Shrapnel City   "};

// Levels 1..8 of episode 1 (entries 0..7), 1..11 of episode 2 (8..18) and of
// episode 3 (19..29), then skills 1..4 (30..33), with their trailing blanks.
inline constexpr std::array<std::string_view, 34> LevelNames = {
    "Hollywood Holocaust", "Red Light District ", "Death Row          ", "Toxic Dump         ",
    "The Abyss          ", "Launch Facility    ", "Faces of Death (DM)", "DM Level 1 (DM)    ",
    "Moonbase           ", "Incubator          ", "Warp Factor        ", "Fusion Station     ",
    "Occupied Territory ", "Tiberius Station   ", "Lunar Reactor      ", "Dark Side          ",
    "Overlord           ", "Spin Cycle         ", "Lunatic Fringe     ", "Raw Meat           ",
    "Bank Roll          ", "Flood Zone         ", "L.A. Rumble        ", "Movie Set          ",
    "Rabid Transit      ", "Fahrenheit         ", "Hotel Hell         ", "Stadium            ",
    "Tier Drops         ", "Freeway            ", "Piece of Cake      ", "Let's Rock        ",
    "Come Get Some      ", "Damn I'm Good     ",
};

// The table entry of level `level` in episode `episode` (1..3), and of skill 1..4.
constexpr int LevelEntry(int episode, int level) {
  return episode == 1 ? level - 1 : episode == 2 ? level + 7 : level + 18;
}
constexpr int SkillEntry(int skill) {
  return skill + 29;
}

// The frame of columns 18..62, rows 1..24, with title and key legend.
void DrawMainScreen();

// Every value of the match settings, the current item highlighted; the
// panel beside them headed by `role` (NetworkRoleLine), none when empty.
void DrawValues(std::string_view role = {});

// The network role as the panel heads the map with it: "Hosting on UDP port
// 21213", "Joining HOST:PORT" (the host as given, the port always), "" for
// a match on one machine.
std::string NetworkRoleLine(const NetworkSettingsRecord& network);
